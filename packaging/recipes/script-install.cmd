@echo off
rem install.cmd: the content folder holds this file and the folder
rem "Corvane MX Customisation" taken from the zip.
set "TARGET=%ProgramW6432%\Corvane\MX Customisation"
xcopy "%~dp0Corvane MX Customisation" "%TARGET%\" /E /I /Q /Y /R >nul
if errorlevel 1 exit /b 1603
"%TARGET%\ActivateCustomisation.com" /activate DIRI02
exit /b %ERRORLEVEL%
