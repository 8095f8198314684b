msiexec /x {10E7349F-137C-4B3B-8499-37FDCE827CD0} /qn /l*v "C:\Windows\Temp\ActivateCustomisation-uninstall.log"
