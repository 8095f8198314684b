@echo off
rem Computer startup script: copies the folder from the share and activates
rem DIRI02, unless the workstation is already as activating DIRI02 leaves it.
set "SOURCE=\\fileserver\deploy\Corvane MX Customisation"
set "TARGET=%ProgramW6432%\Corvane\MX Customisation"
"%TARGET%\ActivateCustomisation.com" /verify DIRI02 >nul 2>&1
if %ERRORLEVEL% EQU 0 exit /b 0
xcopy "%SOURCE%" "%TARGET%\" /E /I /Q /Y /R >nul
if errorlevel 1 exit /b 1603
"%TARGET%\ActivateCustomisation.com" /activate DIRI02 >"%WINDIR%\Temp\ActivateCustomisation-startup.log" 2>&1
exit /b %ERRORLEVEL%
