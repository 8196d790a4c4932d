/*
 * Tests how the two settings files are read and written, with MainSettings as the value in memory.
 * The byte constants hold the exact file text of the default state and of one custom state, and
 * customSettings() is that custom state as a struct, so they have to change together. Fixture
 * tests put bytes into a temporary directory, load or save through the orvex::core functions, then
 * compare the struct, the raw bytes and the directory listing. Bad input is made by replacing or
 * cutting lines of the custom file by their 0-based position. Two parameterized suites separate
 * values that are limited to a range from files that are given up as a whole and moved aside.
 */
#include "core/settings_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace orvex::core;

namespace {

using orvex::core::MainSettings;

// Thirteen keyed lines, then one bare CPR for each grating, so 13 + 4 = 17 lines. The tests
// address lines by 0-based position in this layout: 1 is lissplot, 9 gratingindex, 12 numgratings,
// 13 the first CPR. Inserting a line here shifts the indexes in the case tables too.
const QByteArray kDefaultSettingsFile = "siglevelmult=1.150\r\n"
                                        "lissplot=150\r\n"
                                        "positionplot=8\r\n"
                                        "gratingpitch=20\r\n"
                                        "encodertype=2\r\n"
                                        "unittype=0\r\n"
                                        "digits=0\r\n"
                                        "units=counts\r\n"
                                        "signalplot=5000\r\n"
                                        "gratingindex=0\r\n"
                                        "encoderplottype=2\r\n"
                                        "positionplottype=0\r\n"
                                        "numgratings=4\r\n"
                                        "10000\r\n"
                                        "16384\r\n"
                                        "32768\r\n"
                                        "65536\r\n";

// One description per grating, matched by position with the CPR lines of the settings file. The
// leading space belongs to the text and has to survive a load and a save.
const QByteArray kDefaultGratingFile = " 19.05mm - 10,000 CPR at x4 interp\r\n"
                                       " 31.75mm - 16,384 CPR at x4 interp\r\n"
                                       " 57.15mm - 32,768 CPR at x4 interp\r\n"
                                       " 107.95mm - 65,536 CPR at x4 interp\r\n";

// Every field away from its default, with a fifth (custom) grating selected.
MainSettings customSettings() {
    MainSettings s;
    s.siglevelmult = 2.5f;
    s.lissplot = 200;
    // 2.3 has no exact float value. That makes it a good probe of the written format and of
    // reading back to the same float.
    s.positionplot = 2.3f;
    s.gratingpitch = 12.7f;
    s.encodertype = 1;
    s.unittype = 4;
    s.digits = 8;
    s.units = QStringLiteral("deg");
    s.signalplot = 1000;
    // The index is 0-based, so 4 is the fifth grating. It is valid only together with numgratings
    // = 5, a fifth description and a selectedCpr equal to gratingCprs[4]; changing one of these
    // alone makes the struct differ from what a load gives.
    s.gratingindex = 4;
    s.encoderplottype = 1;
    s.positionplottype = 2;
    s.numgratings = 5;
    s.gratingCprs[4] = 20000;
    s.gratingDescriptions.append(QStringLiteral(" 25.4mm - 20,000 CPR at x4 interp"));
    s.selectedCpr = 20000;
    return s;
}

const QByteArray kCustomSettingsFile = "siglevelmult=2.500\r\n"
                                       "lissplot=200\r\n"
                                       "positionplot=2.29999995231628\r\n"
                                       "gratingpitch=12.7\r\n"
                                       "encodertype=1\r\n"
                                       "unittype=4\r\n"
                                       "digits=8\r\n"
                                       "units=deg\r\n"
                                       "signalplot=1000\r\n"
                                       "gratingindex=4\r\n"
                                       "encoderplottype=1\r\n"
                                       "positionplottype=2\r\n"
                                       "numgratings=5\r\n"
                                       "10000\r\n"
                                       "16384\r\n"
                                       "32768\r\n"
                                       "65536\r\n"
                                       "20000\r\n";

// Built from the constant above, which has to stay defined earlier in this file: namespace-scope
// objects are initialized in the order of their definitions.
const QByteArray kCustomGratingFile = kDefaultGratingFile + " 25.4mm - 20,000 CPR at x4 interp\r\n";

// The lines of a file, without their CR LF, to edit one of them.
QList<QByteArray> linesOf(const QByteArray& file) {
    // Needs a file whose lines all end in CR LF. "a\r\nb\r\n" splits into "a\r", "b\r" and an
    // empty rest; the rest is removed and the CR is chopped from the others. With bare LF ends the
    // chop would eat a real character.
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines) {
        line.chop(1);
    }
    return lines;
}

// The inverse of linesOf(). An empty list gives an empty array, which is how the case with
// truncateTo = 0 gets a file of zero bytes.
QByteArray fileOf(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines) {
        out += line + "\r\n";
    }
    return out;
}

// A directory holding the two files.
class SettingsDirectory : public testing::Test {
protected:
    // A failed ASSERT returns from this helper, not from the test that called it, so callers that
    // must stop wrap the call in ASSERT_NO_FATAL_FAILURE. The bytes are flushed when the QFile
    // goes out of scope, before the code under test opens the file.
    void write(const QByteArray& name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives a marker text, so that a missing file and an empty one do
    // not compare equal.
    QByteArray read(const char* name) const {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Drops the lists of moved files. Tests that check what was kept aside call
    // loadSettingsFiles() instead.
    MainSettings load() const { return orvex::core::LoadSettings(dir.path()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The names of the files in the directory, sorted.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // directory, which QTemporaryDir deletes with its contents at the end.
    QTemporaryDir dir;
};

// These names are spelled out instead of taken from the orvex::core constants, so the listings
// compared with them also pin the names on disk. Sorted by name, the grating file comes before the
// settings file, which fixes the order in the expected lists.
const QString kSettingsName = QStringLiteral("orvex70.ini");
const QString kGratingName = QStringLiteral("grating2.ini");
// The name of the first kept copy. When it is taken, a number is added to it, beginning with 2.
const QString kSettingsKept = QStringLiteral("orvex70.ini.bad");
const QString kGratingKept = QStringLiteral("grating2.ini.bad");

TEST(SettingsFileBytes, DefaultsAreTheSeventeenStandardLines) {
    EXPECT_EQ(orvex::core::settingsFileBytes(MainSettings{}), kDefaultSettingsFile);
    EXPECT_EQ(orvex::core::gratingFileBytes(MainSettings{}), kDefaultGratingFile);
}

TEST(SettingsFileBytes, CustomSettingsUseEachLinesValueFormat) {
    EXPECT_EQ(orvex::core::settingsFileBytes(customSettings()), kCustomSettingsFile);
    EXPECT_EQ(orvex::core::gratingFileBytes(customSettings()), kCustomGratingFile);
}

// Rounding and padding are separate steps: 1.2345 becomes 1.23 with three significant digits and
// is then filled up to three decimals as 1.230. Plain three-decimal formatting would not give the
// final 0.
TEST(SettingsFileBytes, SignalLevelMultiplierRoundsToThreeSignificantDigits) {
    MainSettings s;
    s.siglevelmult = 1.2345f;
    EXPECT_TRUE(orvex::core::settingsFileBytes(s).startsWith("siglevelmult=1.230\r\n"));
    s.siglevelmult = 0.5f;
    EXPECT_TRUE(orvex::core::settingsFileBytes(s).startsWith("siglevelmult=0.500\r\n"));
}

TEST(SettingsFileBytes, GratingIndexTheLoaderWouldRefuseIsWrittenAsTheFirstGrating) {
    // "Remove All Custom Gratings" keeps an index that points past the standard gratings.
    MainSettings s = customSettings();
    // Brings the count down to 4 but leaves the index at 4, while valid indexes are now 0 to 3.
    // The writer puts 0 for it, not the nearest valid index 3. The custom CPR is left out as well,
    // which gives 13 + 4 = 17 lines.
    s.resetGratings();
    ASSERT_EQ(s.gratingindex, 4);
    const QList<QByteArray> lines = linesOf(orvex::core::settingsFileBytes(s));
    EXPECT_EQ(lines[9], "gratingindex=0");
    EXPECT_EQ(lines[12], "numgratings=4");
    EXPECT_EQ(lines.size(), 17);
}

// The loader finds values by line position, so a break inside a text would push every later line
// down by one. The writer takes out CR and LF without putting a space in their place:
// "mi\r\ncrons" becomes "microns".
TEST(SettingsFileBytes, LineBreaksInTextsAreDropped) {
    MainSettings s;
    s.units = QStringLiteral("mi\r\ncrons");
    s.gratingDescriptions[1] = QStringLiteral(" two\nlines");
    EXPECT_EQ(linesOf(orvex::core::settingsFileBytes(s))[7], "units=microns");
    EXPECT_EQ(linesOf(orvex::core::gratingFileBytes(s))[1], " twolines");
}

// Having neither file is a normal start and not a read failure, so there is nothing to move and
// the message stays empty.
TEST_F(SettingsDirectory, NoFilesGiveDefaultsSilently) {
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, MainSettings{});
    EXPECT_TRUE(loaded.keptAside.isEmpty());
    EXPECT_TRUE(loaded.notKeptAside.isEmpty());
    EXPECT_TRUE(orvex::core::unreadableSettingsText(loaded).isEmpty());
}

TEST_F(SettingsDirectory, MissingSettingsFileBesideTheStandardGratingsGivesDefaultsSilently) {
    // A fresh installation: nothing the defaults would lose. The standard lines in other line ends
    // are still the standard lines.
    QByteArray lfOnly = kDefaultGratingFile;
    lfOnly.replace("\r\n", "\n");
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, lfOnly));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, MainSettings{});
    EXPECT_TRUE(loaded.keptAside.isEmpty());
    // The listing still has the original name, so the load left the grating file where it was.
    EXPECT_EQ(files(), QStringList{kGratingName});
}

// One file without the other is not a usable pair. Loading can therefore rename files in the
// directory: the custom grating file ends up under its .bad name with the same bytes, and the
// original name is free for the next save.
TEST_F(SettingsDirectory, MissingSettingsFileKeepsCustomGratingsAside) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, MainSettings{});
    EXPECT_EQ(loaded.keptAside, QStringList{path(kGratingKept)});
    EXPECT_EQ(files(), QStringList{kGratingKept});
    EXPECT_EQ(read("grating2.ini.bad"), kCustomGratingFile);
}

// The settings file is well formed here, yet none of its values is used, because the gratings it
// refers to have no descriptions. The result is plain defaults, not the custom values with
// standard gratings.
TEST_F(SettingsDirectory, MissingGratingFileKeepsTheSettingsAside) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, kCustomSettingsFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, MainSettings{});
    EXPECT_EQ(loaded.keptAside, QStringList{path(kSettingsKept)});
    EXPECT_EQ(read("orvex70.ini.bad"), kCustomSettingsFile);
}

// Loading and saving again must reproduce both files byte for byte. This holds for positionplot
// too, since 2.29999995231628 reads back as the same float as 2.3f.
TEST_F(SettingsDirectory, CustomFilesLoadAndStayAsTheyAre) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, kCustomSettingsFile));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, customSettings());
    EXPECT_TRUE(loaded.keptAside.isEmpty());
    EXPECT_TRUE(orvex::core::unreadableSettingsText(loaded).isEmpty());
    ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), loaded.settings));
    EXPECT_EQ(read(orvex::core::kSettingsFileName), kCustomSettingsFile);
    EXPECT_EQ(read(orvex::core::kGratingFileName), kCustomGratingFile);
    EXPECT_EQ(files(), (QStringList{kGratingName, kSettingsName}));
}

// The same round trip from the other end: it starts with a struct, so the load depends on what the
// writer itself produced.
TEST_F(SettingsDirectory, SaveWritesExactBytesAndLoadReadsThemBack) {
    ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), customSettings()));
    EXPECT_EQ(read(orvex::core::kSettingsFileName), kCustomSettingsFile);
    EXPECT_EQ(read(orvex::core::kGratingFileName), kCustomGratingFile);
    EXPECT_EQ(load(), customSettings());
}

TEST_F(SettingsDirectory, SaveCreatesAMissingDirectory) {
    // Neither "a" nor "b" exists, so the save has to create the parent directory as well.
    const QString nested = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(orvex::core::SaveSettings(nested, MainSettings{}));
    EXPECT_EQ(orvex::core::LoadSettings(nested), MainSettings{});
}

TEST_F(SettingsDirectory, LoadAndSaveKeepTheTexts) {
    // A description from an 8-bit code page (0xB5 micro sign) is written back in UTF-8; one in
    // UTF-8 stays byte for byte.
    const QByteArray latin1Gratings = kDefaultGratingFile + " 25.4\xB5m - 20,000 CPR at x4 interp\r\n";
    const QByteArray utf8Gratings = kDefaultGratingFile + " 25.4\xC2\xB5m - 20,000 CPR at x4 interp\r\n";
    // Both inputs have to end as the same UTF-8 bytes. Each pass writes both files anew, so the
    // second does not depend on what the first one saved.
    for (const QByteArray& gratings : {latin1Gratings, utf8Gratings}) {
        ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, kCustomSettingsFile));
        ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, gratings));
        ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), load()));
        EXPECT_EQ(read(orvex::core::kSettingsFileName), kCustomSettingsFile);
        EXPECT_EQ(read(orvex::core::kGratingFileName), utf8Gratings);
    }
}

TEST_F(SettingsDirectory, FailedSettingsWriteLeavesBothFilesAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kDefaultGratingFile));
    // A directory in the place of the settings file cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(orvex::core::kSettingsFileName)));
    // The grating file keeps its default bytes although custom gratings were to be saved: the
    // settings file comes first, and its failure ends the save before the gratings are touched.
    EXPECT_FALSE(orvex::core::SaveSettings(dir.path(), customSettings()));
    EXPECT_EQ(read(orvex::core::kGratingFileName), kDefaultGratingFile);
    EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(orvex::core::kSettingsFileName))).isDir());
}

// A link planted at either name (another user's file, a system file when the program runs as the
// superuser) is replaced by the settings file; what it points to is never written.
TEST_F(SettingsDirectory, LinksAtTheSettingsNamesAreReplacedNotFollowed) {
    write("victim", "not a settings file");
    // Both names point to the same target, so a write through either link would show up in the one
    // comparison of its bytes below.
    for (const QString& name : {kSettingsName, kGratingName}) {
        ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), path(name)));
    }
    ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), customSettings()));
    EXPECT_EQ(read("victim"), "not a settings file");
    EXPECT_FALSE(QFileInfo(path(kSettingsName)).isSymLink());
    EXPECT_FALSE(QFileInfo(path(kGratingName)).isSymLink());
    EXPECT_EQ(read(orvex::core::kSettingsFileName), kCustomSettingsFile);
    EXPECT_EQ(read(orvex::core::kGratingFileName), kCustomGratingFile);
    // Hidden entries are listed too, so a temporary file left under a dot name would be found as
    // well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{kGratingName, kSettingsName, QStringLiteral("victim")}));
}

// A failed save says which file and why, in the system's words, for the message the program shows.
TEST_F(SettingsDirectory, AFailedSaveNamesTheFileAndTheReason) {
    // A plain file takes the place of the directory to save into. The message then names that
    // path, not one of the settings files under it.
    write("file", "a file where a folder is expected");
    const QString under = path(QStringLiteral("file"));
    // The form is native path, colon, reason. The expected reasons are the English texts Unix
    // systems give for ENOTDIR and EISDIR, so this test depends on platform and language.
    EXPECT_EQ(orvex::core::saveSettingsFiles(under, customSettings()),
              QDir::toNativeSeparators(under) + QStringLiteral(": Not a directory"));
    // The settings file can still be written, so the save gets as far as the grating file and
    // reports that one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kGratingName));
    EXPECT_EQ(orvex::core::saveSettingsFiles(dir.path(), customSettings()),
              QDir::toNativeSeparators(path(kGratingName)) + QStringLiteral(": Is a directory"));
    // An empty string stands for success. The save goes to a new directory, out of reach of the
    // blocked grating name.
    EXPECT_TRUE(orvex::core::saveSettingsFiles(path(QStringLiteral("new")), customSettings()).isEmpty());
}

TEST_F(SettingsDirectory, FailedGratingWriteKeepsTheOldGratingFile) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, kDefaultSettingsFile));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(orvex::core::kGratingFileName)));
    EXPECT_FALSE(orvex::core::SaveSettings(dir.path(), customSettings()));
    // The settings file was written before the grating file failed and is not put back, so a save
    // that returns false can still have changed it.
    EXPECT_EQ(read(orvex::core::kSettingsFileName), kCustomSettingsFile);
    EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(orvex::core::kGratingFileName))).isDir());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QString::fromLatin1(orvex::core::kSettingsFileName)});
}

// One edit of the custom files.
struct LoadCase {
    // Also becomes part of the GoogleTest test name, so it has to be unique within its table and
    // made of letters, digits and underscores.
    const char* name;
    int line; // 0-based line of "orvex70.ini" to replace, -1 for none
    // The whole new line without its CR LF. It is not used when line is -1.
    const char* replacement;
    int truncateTo = -1; // keep only this many lines of "orvex70.ini"
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const LoadCase& c) {
    return os << c.name;
}

// The replacement is made before the cut, and both count lines of the 18-line custom file. A
// negative value skips its step, so a case can use either one alone.
QByteArray editedSettingsFile(const LoadCase& c) {
    QList<QByteArray> lines = linesOf(kCustomSettingsFile);
    if (c.line >= 0) {
        lines[c.line] = c.replacement;
    }
    if (c.truncateTo >= 0) {
        lines = lines.mid(0, c.truncateTo);
    }
    return fileOf(lines);
}

// A generic lambda, because the two suites have different parameter types and share just the name
// member. GoogleTest wants a std::string back.
const auto caseName = [](const auto& param) { return std::string(param.param.name); };

// A value that converts but lies outside what the program works with: limited to its range. Only that
// field changes; every other setting and the custom grating load, nothing is moved, and the next save
// writes the file back with that one line changed.
struct OutOfRangeCase {
    const char* name;
    int line;
    // The line as the user's file holds it. The test writes it into the custom file in place of
    // the line at that index.
    const char* replacement;
    const char* savedAs; // the line as the next save writes it
    // Turns customSettings() into the expected result. It does nothing where the limited value
    // equals the custom one: index 7 is limited to 4, which customSettings() already has.
    std::function<void(MainSettings&)> change;
};

std::ostream& operator<<(std::ostream& os, const OutOfRangeCase& c) {
    return os << c.name;
}

// WithParamInterface adds GetParam() without a second testing::Test base. TestWithParam would
// bring one, since SettingsDirectory already derives from it.
class OutOfRangeSettings : public SettingsDirectory, public testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeSettings, AreLimitedToTheirRangeAndNothingElseChanges) {
    const OutOfRangeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        write(orvex::core::kSettingsFileName, editedSettingsFile(LoadCase{c.name, c.line, c.replacement})));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    // Starting from the full custom struct and changing just the tested field makes one comparison
    // cover every other setting as well.
    MainSettings expected = customSettings();
    c.change(expected);
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_TRUE(loaded.keptAside.isEmpty());
    EXPECT_TRUE(orvex::core::unreadableSettingsText(loaded).isEmpty());

    ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), loaded.settings));
    // The load left the file as it was; the limited value reaches the disk with this save. The
    // whole file is compared, so a change in a neighbouring line would fail too.
    EXPECT_EQ(read(orvex::core::kSettingsFileName), editedSettingsFile(LoadCase{c.name, c.line, c.savedAs}));
    EXPECT_EQ(read(orvex::core::kGratingFileName), kCustomGratingFile);
    EXPECT_EQ(files(), (QStringList{kGratingName, kSettingsName}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutOfRangeSettings,
    testing::Values(
        OutOfRangeCase{"EncoderPlotTooFewPoints", 1, "lissplot=4", "lissplot=5",
                       [](MainSettings& s) { s.lissplot = 5; }},
        OutOfRangeCase{"EncoderPlotTooManyPoints", 1, "lissplot=1001", "lissplot=1000",
                       [](MainSettings& s) { s.lissplot = 1000; }},
        OutOfRangeCase{"StrengthPlotTooFewPoints", 8, "signalplot=99", "signalplot=100",
                       [](MainSettings& s) { s.signalplot = 100; }},
        OutOfRangeCase{"StrengthPlotTooManyPoints", 8, "signalplot=10001", "signalplot=10000",
                       [](MainSettings& s) { s.signalplot = 10000; }},
        OutOfRangeCase{"PositionPlotBelowOneSecond", 2, "positionplot=0.5", "positionplot=1",
                       [](MainSettings& s) { s.positionplot = 1.0f; }},
        OutOfRangeCase{"PositionPlotAbove65Seconds", 2, "positionplot=100", "positionplot=65",
                       [](MainSettings& s) { s.positionplot = 65.0f; }},
        OutOfRangeCase{"EncoderPlotTypeUnknown", 10, "encoderplottype=3", "encoderplottype=2",
                       [](MainSettings& s) { s.encoderplottype = 2; }},
        OutOfRangeCase{"PositionPlotTypeNegative", 11, "positionplottype=-1", "positionplottype=0",
                       [](MainSettings& s) { s.positionplottype = 0; }},
        OutOfRangeCase{"NegativeDigits", 6, "digits=-1", "digits=0", [](MainSettings& s) { s.digits = 0; }},
        OutOfRangeCase{"TooManyDigits", 6, "digits=19", "digits=18", [](MainSettings& s) { s.digits = 18; }},
        OutOfRangeCase{"GratingIndexPastTheList", 9, "gratingindex=7", "gratingindex=4",
                       [](MainSettings&) {}},
        OutOfRangeCase{"NegativeGratingIndex", 9, "gratingindex=-1", "gratingindex=0",
                       [](MainSettings& s) {
                           // selectedCpr has no line of its own in the file. It follows from the
                           // index, so limiting -1 to 0 also selects the first CPR, 10000.
                           s.gratingindex = 0;
                           s.selectedCpr = 10000;
                       }},
        // The encoder set-up window accepts 1 to 99,999,999 counts per revolution.
        OutOfRangeCase{"CprZero", 17, "0", "1",
                       [](MainSettings& s) {
                           // Grating 4 is the selected one, so its limited CPR has to appear both
                           // in the table and in selectedCpr.
                           s.gratingCprs[4] = 1;
                           s.selectedCpr = 1;
                       }},
        OutOfRangeCase{"CprNegative", 17, "-20000", "1",
                       [](MainSettings& s) {
                           s.gratingCprs[4] = 1;
                           s.selectedCpr = 1;
                       }},
        OutOfRangeCase{"CprAboveTheSetUpWindowsRange", 17, "100000000", "99999999",
                       [](MainSettings& s) {
                           s.gratingCprs[4] = 99'999'999;
                           s.selectedCpr = 99'999'999;
                       }}),
    caseName);

// Ends in a line break because the kept paths follow directly, one on each line.
const QString kUnreadableText =
    QStringLiteral("The settings files could not be read, so the default settings "
                   "are used.\n\nWhat they held is kept in:\n");

// Files that cannot be read at all: the defaults are used, but only after both files were moved
// aside byte for byte, so that saving the defaults cannot overwrite the user's settings or custom
// gratings. The message names where they are; a second load finds nothing more to tell.
class UnreadableSettings : public SettingsDirectory, public testing::WithParamInterface<LoadCase> {};

TEST_P(UnreadableSettings, GiveDefaultsAfterBothFilesAreKeptAside) {
    const QByteArray bad = editedSettingsFile(GetParam());
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, bad));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    // Every field already read is dropped too: the result is all defaults, not a mixture.
    EXPECT_EQ(loaded.settings, MainSettings{});
    // The settings file comes first in this list, while files() sorts by name and puts the grating
    // file first. The message lists the paths in the order of this list.
    const QStringList kept{path(kSettingsKept), path(kGratingKept)};
    EXPECT_EQ(loaded.keptAside, kept);
    EXPECT_TRUE(loaded.notKeptAside.isEmpty());
    EXPECT_EQ(orvex::core::unreadableSettingsText(loaded),
              kUnreadableText + QDir::toNativeSeparators(kept[0]) + QStringLiteral("\n") +
                  QDir::toNativeSeparators(kept[1]));
    EXPECT_EQ(read("orvex70.ini.bad"), bad);
    EXPECT_EQ(read("grating2.ini.bad"), kCustomGratingFile);
    // The original names are gone: the files were moved and not copied.
    EXPECT_EQ(files(), (QStringList{kGratingKept, kSettingsKept}));

    // The reload when live mode starts: defaults, nothing more moved, nothing to tell.
    const orvex::core::SettingsLoad again = orvex::core::loadSettingsFiles(dir.path());
    // With both original names free, this load is the same as one in an empty directory, so it
    // gives no second message about the kept files.
    EXPECT_EQ(again.settings, MainSettings{});
    EXPECT_TRUE(orvex::core::unreadableSettingsText(again).isEmpty());

    // Saving the defaults leaves the kept files as they were.
    ASSERT_TRUE(orvex::core::SaveSettings(dir.path(), loaded.settings));
    // The save writes to the original names, so the .bad files keep the user's bytes.
    EXPECT_EQ(read("orvex70.ini.bad"), bad);
    EXPECT_EQ(read("grating2.ini.bad"), kCustomGratingFile);
    EXPECT_EQ(read(orvex::core::kSettingsFileName), kDefaultSettingsFile);
}

// The custom file has 18 lines and needs 13 + numgratings. Cut to 12 it loses the count itself,
// cut to 16 it has three of five CPRs, and a count of 6 asks for 19 lines. A count of 101 is
// limited to 100 and still asks for 113. The number cases fail because the text does not convert:
// 99999999999 is too large for a 32-bit int, and 1e39 is above the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableSettings,
    testing::Values(
        LoadCase{"FewerThanThirteenLines", -1, "", 12}, LoadCase{"TruncatedAfterLineSix", -1, "", 6},
        LoadCase{"EmptyFile", -1, "", 0}, LoadCase{"CprLinesMissing", -1, "", 16},
        // The signalplot line in the place of lissplot: 9 characters cut leave "t=5000".
        LoadCase{"KeyedLineOutOfPlace", 1, "signalplot=5000"},
        LoadCase{"IntegerNotANumber", 1, "lissplot=abc"},
        LoadCase{"IntegerWithFraction", 1, "lissplot=150.5"}, LoadCase{"IntegerEmpty", 1, "lissplot="},
        LoadCase{"IntegerOverflow", 8, "signalplot=99999999999"},
        LoadCase{"FloatNotANumber", 3, "gratingpitch=x"}, LoadCase{"FloatInfinity", 3, "gratingpitch=inf"},
        LoadCase{"FloatNaN", 0, "siglevelmult=nan"},
        LoadCase{"FloatBeyondSinglePrecision", 3, "gratingpitch=1e39"},
        LoadCase{"FloatWithComma", 3, "gratingpitch=12,7"},
        LoadCase{"MoreGratingsThanLines", 12, "numgratings=6"},
        // Limited to the 100 the table holds, which still needs 100 CPR lines.
        LoadCase{"MoreGratingsThanTheTableHolds", 12, "numgratings=101"},
        // No grating left to select.
        LoadCase{"NegativeGratingCount", 12, "numgratings=-1"}, LoadCase{"NoGratings", 12, "numgratings=0"},
        LoadCase{"CprNotANumber", 14, "16k"},
        // Spaces are removed from the keyed lines only.
        LoadCase{"CprWithSpace", 14, "16 384"}),
    caseName);

TEST_F(SettingsDirectory, AnEarlierKeptCopyIsNotOverwritten) {
    ASSERT_NO_FATAL_FAILURE(write("orvex70.ini.bad", "an earlier copy\r\n"));
    // A single line is far below the thirteen keyed ones, so this file is unreadable whatever its
    // value is.
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, "lissplot=\r\n"));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kDefaultGratingFile));
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    // The second copy gets the suffix 2; there is no .bad1. The earlier copy keeps its name and
    // its bytes.
    EXPECT_EQ(loaded.keptAside, QStringList{path(QStringLiteral("orvex70.ini.bad2"))});
    EXPECT_EQ(read("orvex70.ini.bad"), "an earlier copy\r\n");
    EXPECT_EQ(read("orvex70.ini.bad2"), "lissplot=\r\n");
    // The standard descriptions lose nothing when the defaults replace them: they stay.
    EXPECT_EQ(read(orvex::core::kGratingFileName), kDefaultGratingFile);
}

TEST_F(SettingsDirectory, AFileThatCannotBeKeptAsideIsNamedInTheMessage) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, "lissplot=\r\n"));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    // For n = 1 the suffix is empty, so the loop fills .bad, then .bad2 to .bad99.
    for (int n = 1; n <= 99; ++n) { // every name for a kept copy is taken
        ASSERT_NO_FATAL_FAILURE(
            write(QStringLiteral("orvex70.ini.bad%1").arg(n > 1 ? QString::number(n) : QString()).toLatin1(),
                  "taken"));
    }
    const orvex::core::SettingsLoad loaded = orvex::core::loadSettingsFiles(dir.path());
    EXPECT_EQ(loaded.settings, MainSettings{});
    // Each file is handled by itself: the grating file is still moved although the settings file
    // found no free name. The message then has both parts, the kept paths first.
    EXPECT_EQ(loaded.keptAside, QStringList{path(kGratingKept)});
    EXPECT_EQ(loaded.notKeptAside, QStringList{path(kSettingsName)});
    EXPECT_EQ(orvex::core::unreadableSettingsText(loaded),
              kUnreadableText + QDir::toNativeSeparators(path(kGratingKept)) +
                  QStringLiteral("\n\nThese files could not be kept aside and will be replaced when the "
                                 "settings are saved:\n") +
                  QDir::toNativeSeparators(path(kSettingsName)));
    // The file that could not be moved stays in place untouched until the next save replaces it.
    EXPECT_EQ(read(orvex::core::kSettingsFileName), "lissplot=\r\n");
}

TEST_F(SettingsDirectory, GratingFileTooShortForTheSelectedGratingSelectsTheLastDescribedOne) {
    write(orvex::core::kSettingsFileName, kCustomSettingsFile);

    write(orvex::core::kGratingFileName, kDefaultGratingFile); // four lines, grating 4 selected
    MainSettings expected = customSettings();
    // Sets the count to 4 and the descriptions to the standard ones, as four description lines do
    // on loading. It leaves the CPR table, the index and the selected CPR alone, so these are set
    // by hand below: index 4 no longer exists, and the last one left is 3 with 65536 counts.
    expected.resetGratings();
    expected.gratingCprs[4] = 0;
    expected.gratingindex = 3;
    expected.selectedCpr = 65536;
    EXPECT_EQ(load(), expected);
}

class AcceptedSettings : public SettingsDirectory {
protected:
    // Each call writes both files again, so a test can try several lines in turn. The writes stand
    // bare because ASSERT_NO_FATAL_FAILURE holds a return without a value, which does not compile
    // in a function that returns one.
    MainSettings loadEdited(int line, const char* replacement) {

        write(orvex::core::kSettingsFileName, editedSettingsFile(LoadCase{"", line, replacement}));
        write(orvex::core::kGratingFileName, kCustomGratingFile);
        return load();
    }
};

// Spaces go before the key is cut off by its length; cutting nine characters from "lissplot = 200"
// first would leave "= 200". They also vanish inside values: "1. 5" reads as 1.5 and "micro
// inches" as "microinches".
TEST_F(AcceptedSettings, SpacesInKeyedLinesAreIgnored) {
    EXPECT_EQ(loadEdited(1, "lissplot = 200").lissplot, 200);
    EXPECT_EQ(loadEdited(0, " sig level mult = 1. 5 ").siglevelmult, 1.5f);
    EXPECT_EQ(loadEdited(7, "units = micro inches").units, QStringLiteral("microinches"));
}

// The value begins at a fixed offset, so a wrong key passes if it is as long as the right one:
// "whatever=" and "lissplot=" both have nine characters. A longer key leaves part of itself in
// front of the number and makes the file unreadable.
TEST_F(AcceptedSettings, KeysAreNotCompared) {
    EXPECT_EQ(loadEdited(1, "whatever=321").lissplot, 321);
    EXPECT_EQ(loadEdited(6, "DIGITS=3").digits, 3);
}

// Both ends of the range belong to it: 65 and 1 load unchanged.
TEST_F(AcceptedSettings, PositionPlotAbove65LoadsAs65) {
    EXPECT_EQ(loadEdited(2, "positionplot=100").positionplot, 65.0f);
    EXPECT_EQ(loadEdited(2, "positionplot=65").positionplot, 65.0f);
    EXPECT_EQ(loadEdited(2, "positionplot=1").positionplot, 1.0f);
}

TEST_F(AcceptedSettings, NumbersInOtherNotations) {
    EXPECT_EQ(loadEdited(3, "gratingpitch=1.27E1").gratingpitch, 12.7f);
    EXPECT_EQ(loadEdited(0, "siglevelmult=+.5").siglevelmult, 0.5f);
    EXPECT_EQ(loadEdited(1, "lissplot=+200").lissplot, 200);
    // A leading zero does not mean octal, which would make this 8192.
    EXPECT_EQ(loadEdited(17, "020000").selectedCpr, 20000);
}

// Unlike the two plot types, these numbers are not limited to a range; they load as they stand in
// the file.
TEST_F(AcceptedSettings, UnitTypesOutsideTheirListsLoad) {
    // The unit conversion keeps its previous values for these; the file is still valid.
    EXPECT_EQ(loadEdited(4, "encodertype=7").encodertype, 7);
    EXPECT_EQ(loadEdited(5, "unittype=9").unittype, 9);
}

TEST_F(SettingsDirectory, OtherLineEndsByteOrderMarkAndExtraLinesAreAccepted) {
    QByteArray lfOnly = kCustomSettingsFile;
    lfOnly.replace("\r\n", "\n");
    lfOnly.chop(1); // no line end after the last line
    // The line break before the surplus text ends the last CPR line, which lost its own above.
    // With numgratings = 5 the loader needs 18 lines, so the 19th is ignored.
    ASSERT_NO_FATAL_FAILURE(
        write(orvex::core::kSettingsFileName, "\xEF\xBB\xBF" + lfOnly + "\nsurplus line\n"));
    QByteArray crOnly = kCustomGratingFile;
    // A lone CR has to end a line too, otherwise the whole file would read as one description.
    crOnly.replace("\r\n", "\r");
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, crOnly));
    EXPECT_EQ(load(), customSettings());
}

// Five descriptions stand beside a count of 4, and the fifth is dropped without a message.
// Together with the next test this shows that the smaller of the two counts decides how many
// gratings remain.
TEST_F(SettingsDirectory, SurplusDescriptionLinesAreDropped) {
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, kDefaultSettingsFile));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kCustomGratingFile));
    EXPECT_EQ(load(), MainSettings{});
}

TEST_F(SettingsDirectory, CprsWithoutDescriptionAreDropped) {
    // A grating added in the set-up window and then cancelled has a CPR but no description line.
    QList<QByteArray> lines = linesOf(kDefaultSettingsFile);
    // The count and the added CPR line belong together: 13 + 5 = 18 lines. With a higher count
    // alone the file would be one line short and count as unreadable.
    lines[12] = "numgratings=5";
    lines.append("20000");
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kSettingsFileName, fileOf(lines)));
    ASSERT_NO_FATAL_FAILURE(write(orvex::core::kGratingFileName, kDefaultGratingFile));
    const MainSettings loaded = load();
    EXPECT_EQ(loaded, MainSettings{});
    // The 20000 read from the file must not stay in the table behind the count; unused entries are
    // 0.
    EXPECT_EQ(loaded.gratingCprs[4], 0);
}

// Entries of the CPR table from numgratings on are 0, which is why entry 4 is checked as well.
TEST(MainSettingsDefaults, StandardGratings) {
    const MainSettings s;
    EXPECT_EQ(s.numgratings, 4);
    EXPECT_EQ(s.selectedCpr, 10000);
    EXPECT_EQ(s.gratingCprs[0], 10000);
    EXPECT_EQ(s.gratingCprs[3], 65536);
    EXPECT_EQ(s.gratingCprs[4], 0);
    EXPECT_EQ(s.gratingDescriptions.size(), 4);
}

// resetGratings() changes the count and the descriptions but not the selection, so index 4 then
// points past the four gratings. Code that uses the index afterwards has to allow for that, as the
// writer does by putting 0.
TEST(MainSettingsDefaults, RemovingCustomGratingsKeepsSelectionAndCprs) {
    MainSettings s = customSettings();
    s.resetGratings();
    EXPECT_EQ(s.numgratings, 4);
    EXPECT_EQ(s.gratingDescriptions, MainSettings::standardGratingDescriptions());
    EXPECT_EQ(s.gratingindex, 4);
    EXPECT_EQ(s.selectedCpr, 20000);
}

} // namespace
