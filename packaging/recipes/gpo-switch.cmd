@echo off
rem Computer startup script: where the package is installed, activates VUZO04
rem through the installer (which saves it for repairs), unless the workstation
rem is already as activating VUZO04 leaves it.
set "PROGRAM=%ProgramW6432%\Corvane\MX Customisation\ActivateCustomisation.com"
if not exist "%PROGRAM%" exit /b 0
"%PROGRAM%" /verify VUZO04 >nul 2>&1
if %ERRORLEVEL% EQU 0 exit /b 0
msiexec /i {10E7349F-137C-4B3B-8499-37FDCE827CD0} /qn EDITION=VUZO04 /l*v "%WINDIR%\Temp\ActivateCustomisation-switch.log"
exit /b %ERRORLEVEL%
