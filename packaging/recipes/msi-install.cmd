msiexec /i "ActivateCustomisation-1.0.0.msi" /qn EDITION=DIRI02 /l*v "C:\Windows\Temp\ActivateCustomisation-install.log"
