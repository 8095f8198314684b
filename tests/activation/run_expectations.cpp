/*
 * Builds the log text that a fully successful activation run on the MxInstallation fixture is
 * expected to write. SuccessEntries turns the fixture's folders and the edition into one "Action
 * OK" line per action, in EntryIndex order. A test can replace the entries its case is about and
 * pass the list to ExpectedLog. ExpectedLog wraps the entries in the header, which shows the fake
 * clock's time, and in the closing lines. Every line ends in CRLF.
 */
#include "run_expectations.h"

std::vector<std::string> SuccessEntries(const MxInstallation& mx, const std::string& edition) {
    const std::string& ps = mx.publicStylesFolder;
    const std::string& payload = mx.payloadFolder;
    // This is the shared stem for the three table settings, which append ".mbl", " Survey.tbl"
    // (after a space) and " Export.tbo". For DIRI02 the survey table is
    // <payload>\MXChange\CVN_Tables\CVN_DIRI02 Survey.tbl.
    const std::string tables = payload + "\\MXChange\\CVN_Tables\\CVN_" + edition;
    const std::string section = MxInstallation::kChangeSection;
    // The order must match EntryIndex: 21 entries for kBackupPss through kCopyCvs, so that
    // entries[kSupport] and the others pick the right line.
    return {
        "Action OK - backing up MXRoad.pss to MXRoad_original.pss in folder " + ps,
        "Action OK - backing up MXRoad.fns to MXRoad_original.fns in folder " + ps,
        "Action OK - copy MXRoad.pss from " + payload + "\\CVN_Styles\\" + edition + " to " + ps,
        "Action OK - copy MXRoad.fns from " + payload + "\\CVN_Styles\\" + edition + " to " + ps,
        "Action OK - backing up defmods.txt to defmods_original.txt in folder " + mx.mossSysFolder,
        "Action OK - copy defmods.txt from " + payload + "\\MX_sys\\" + edition + " to " + mx.mossSysFolder,
        "Action OK - backing up mosswin.ini to mosswin.ini_cvcust in folder " + mx.windowsFolder,
        "Action OK - set mosswin.ini [METRIC LOCATIONS]PrivateMacros to " + payload + "\\CVN_macros\\" + edition,
        "Action OK - set mosswin.ini [METRIC LOCATIONS]PrivateStyles to " + payload + "\\CVN_styles\\" + edition,
        "Action OK - set mosswin.ini [METRIC LOCATIONS]ProjectStyles to " + mx.mxFolder + "\\AU_styles\\Austroads",
        "Action OK - set mosswin.ini [" + section + "]MODELTABLE to " + tables + ".mbl",
        "Action OK - set mosswin.ini [" + section + "]table to " + tables + " Survey.tbl",
        "Action OK - set mosswin.ini [" + section + "]OUT_TABLE to " + tables + " Export.tbo",
        "Action OK - set mosswin.ini [" + section + "]SUPPORT to " + payload + "\\MXChange\\Support",
        "Action OK - backing up mxacchange16.mnu to mxacchange16_original.mnu in folder " + mx.menuFolder,
        "Action OK - backing up mxacchange16.mns to mxacchange16_original.mns in folder " + mx.menuFolder,
        "Action OK - backing up mxacchange16.mnr to mxacchange16_original.mnr in folder " + mx.menuFolder,
        "Action OK - backing up mxacchange16.mnc to mxacchange16_original.mnc in folder " + mx.menuFolder,
        "Action OK - update the AutoCAD mnu file - copy mxacchange16.mnu from " + payload + "\\MXChange\\Menu to " +
            mx.menuFolder,
        "Action OK - add new toolbar bitmaps - copy Cvr_mx_16.bmp from " + payload + "\\MXChange\\Bitmaps to " +
            mx.bitmapFolder,
        "Action OK - add new toolbar bitmaps - copy Cvs_mx_16.bmp from " + payload + "\\MXChange\\Bitmaps to " +
            mx.bitmapFolder,
    };
}

// The fixed "10.01 test" is the fixture's MX version. The 14:07:09 clock time appears on the
// 12-hour clock with a zero-padded hour (02:07:09 PM), and the date is day-month-year.
std::string ExpectedLog(const std::string& activeVersion, const std::string& edition,
                        const std::vector<std::string>& entries) {
    // FakePlatform's clock: 5 March 2026, 14:07:09.
    std::string log =
        "CV MX customisation\r\n"
        "Date:  05-03-2026     Time:  02:07:09 PM\r\n"
        "Existing MX version: 10.01 test\r\n"
        "Existing Corvane MX customisation version: " + activeVersion + "\r\n"
        "Activating Corvane MX customisation version: " + edition + "\r\n"
        "\r\n";
    // With an empty list, the header's blank line is followed directly by the closing lines.
    for (const std::string& entry : entries) log += entry + "\r\n";
    // The close is a blank line, "Finished", then another CRLF, so the log ends in two CRLFs.
    return log + "\r\nFinished\r\n\r\n";
}
