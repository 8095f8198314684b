xcopy "\\fileserver\deploy\Corvane MX Customisation" "C:\Corvane MX Customisation\" /E /I /Q
"C:\Corvane MX Customisation\ActivateCustomisation.exe"
