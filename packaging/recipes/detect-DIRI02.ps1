# Detected (exit 0 and a line on standard output) when the workstation is as
# activating DIRI02 leaves it. ProgramW6432 is the 64-bit Program Files folder,
# also when the script runs as a 32-bit process.
$program = "$env:ProgramW6432\Corvane\MX Customisation\ActivateCustomisation.com"
if (-not (Test-Path -LiteralPath $program)) { exit 1 }
$lines = & $program /verify DIRI02
if ($LASTEXITCODE -ne 0) { exit 1 }
$lines[-1]
exit 0
