@echo off
rem uninstall.cmd: MX's own files and settings back, then the folder goes.
rem The restore's output is kept in C:\Windows\Temp.
set "TARGET=%ProgramW6432%\Corvane\MX Customisation"
if exist "%TARGET%\ActivateCustomisation.com" (
    "%TARGET%\ActivateCustomisation.com" /restore >"%WINDIR%\Temp\ActivateCustomisation-restore.log" 2>&1
    if errorlevel 1618 exit /b 1618
)
rmdir /s /q "%TARGET%"
if exist "%TARGET%" exit /b 1603
exit /b 0
