@echo off
rem uninstall.cmd: MX's own files and settings back, then the folder goes.
rem While MX holds one of its files nothing changes and this fails: it is
rem tried again later. The output is kept in C:\Windows\Temp.
set "TARGET=%ProgramW6432%\Corvane\MX Customisation"
if exist "%TARGET%\ActivateCustomisation.com" (
    "%TARGET%\ActivateCustomisation.com" /uninstall >"%WINDIR%\Temp\ActivateCustomisation-restore.log" 2>&1
    if errorlevel 1618 exit /b 1618
    if errorlevel 1 exit /b 1603
)
rmdir /s /q "%TARGET%"
if exist "%TARGET%" exit /b 1603
exit /b 0
