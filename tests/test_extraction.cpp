// Writing the nine media files into the private temporary folder at start-up.
#include "assets/assets.h"
#include "platform/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Asset {
    const char* name;
    const char* extension;
};

// The order in which start-up writes them.
const Asset kStartupOrder[] = {{"DISK", "gif"},   {"DOUBLE", "gif"}, {"GAMING", "gif"},
                               {"PIE", "gif"},    {"GEAR", "gif"},   {"STATUS", "gif"},
                               {"FOUND", "wav"},  {"FIXED", "wav"},  {"COMPLETE", "wav"}};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file fails a comparison with
    // expected bytes instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs start-up's nine calls until the first one throws; returns its message (empty if none).
std::string extractAllLikeStartup()
{
    for (const Asset& a : kStartupOrder) {
        try {
            assets::extractResource(a.name, a.extension);
        } catch (const assets::AssetError& e) {
            return e.what();
        }
    }
    return {};
}

// Each test gets a runtime folder of its own, so the private folder is <runtime>/tidyglow/.
class Extraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_EQ(chmod(runtime_.path().toLocal8Bit().constData(), 0700), 0);
        // The private folder is found through the environment, which the whole test process
        // shares, so the old values are kept and put back after each test.
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        qputenv("TMPDIR", savedTmp_);
    }
    // The path ends in a slash, so file names are simply appended. Where a test handles the
    // folder's own entry, as a link or a plain file, it spells the path without the slash, since a
    // slash after a link leads to the folder behind it.
    QString folder() const { return runtime_.path() + "/tidyglow/"; }
    QString file(const Asset& a) const { return folder() + a.name + "." + a.extension; }

    QTemporaryDir runtime_;
    QByteArray savedRuntime_, savedTmp_;
};

TEST_F(Extraction, WritesTheNineFilesByteForByteIntoAPrivateFolder)
{
    EXPECT_EQ(extractAllLikeStartup(), "");
    EXPECT_EQ(QString::fromStdString(platform::userTempFolder().path), folder());
    EXPECT_EQ(assets::assetFilePath("STATUS", "gif"), folder() + "STATUS.gif") << "where the players look";
    qint64 total = 0;
    for (const Asset& a : kStartupOrder) {
        const QByteArray resource = assets::resourceData(a.name);
        EXPECT_FALSE(resource.isEmpty()) << a.name;
        EXPECT_EQ(readAll(file(a)), resource) << a.name;
        total += resource.size();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 9);
    // The files are compared with the resources themselves, which would also agree if both were
    // cut short; the sum of the sizes guards against that.
    EXPECT_GT(total, 800000);

    struct stat info {};
    ASSERT_EQ(lstat(folder().toLocal8Bit().constData(), &info), 0);
    // The mask leaves the permission bits and drops those for the kind of file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat(file(kStartupOrder[0]).toLocal8Bit().constData(), &info), 0);
    // Only the bits of the group and of others are looked at: 0600 passes, while 0640 would leave
    // 040 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the files are the user's alone";
}

TEST_F(Extraction, AResourceThatIsNotCarriedIsReportedAndNothingIsWritten)
{
    // Names must match exactly: "status" is not STATUS, and a path is no name. The message repeats
    // the name as it was asked for, as in "Resource status not found".
    for (const char* name : {"CLOUDS", "status", "", "../pictures/status", "gauge.json"}) {
        try {
            assets::resourceData(name);
            ADD_FAILURE() << name << " was found";
        } catch (const assets::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Resource ") + name + " not found");
        }
    }
    EXPECT_THROW(assets::extractResource("CLOUDS", "jpg"), assets::AssetError);
    EXPECT_FALSE(QFileInfo::exists(folder() + "CLOUDS.jpg"));
}

TEST_F(Extraction, ALargerFileOfTheSameNameIsReplacedEntirely)
{
    const QByteArray resource = assets::resourceData("GEAR");
    QDir().mkpath(folder());
    // What mkpath creates follows the umask, often 0755, and a folder that others can read is
    // refused; without this the test would fail for the wrong reason. The tests below do the same.
    chmod(folder().toLocal8Bit().constData(), 0700);
    // The old file is three times as long, so writing over it without cutting it off would leave a
    // tail of x behind the new bytes.
    writeAll(folder() + "GEAR.gif", QByteArray(resource.size() * 3, 'x'));
    assets::extractResource("GEAR", "gif");
    EXPECT_EQ(readAll(folder() + "GEAR.gif"), resource);
    assets::extractResource("GEAR", "gif"); // and again on the next start
    EXPECT_EQ(QFileInfo(folder() + "GEAR.gif").size(), resource.size());
}

TEST_F(Extraction, WhenPieCannotBeWrittenTheEarlierFilesStayAndTheLaterAreNotWritten)
{
    // A folder in PIE.gif's place: it cannot be opened as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(folder() + "PIE.gif"));
    chmod(folder().toLocal8Bit().constData(), 0700);
    const std::string message = extractAllLikeStartup();
    // The end of the message is the system's own text for the error, so it tells the reason and
    // not only the path.
    EXPECT_EQ(message, "Cannot create file \"" + (folder() + "PIE.gif").toStdString() + "\". Is a directory");
    for (int i = 0; i < 9; ++i) {
        const Asset& a = kStartupOrder[i];
        // PIE stands at index 3 and is passed over by both branches, since a folder is in its
        // place. The three before it must be whole and the five after it absent.
        if (i < 3) {
            EXPECT_EQ(readAll(file(a)), assets::resourceData(a.name)) << a.name;
        } else if (i > 3) {
            EXPECT_FALSE(QFileInfo::exists(file(a))) << a.name;
        }
    }
}

TEST_F(Extraction, ALinkPlantedAtAnAssetPathIsReplacedNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + "/precious.txt";
    writeAll(victim, "the user's own words");
    QDir().mkpath(folder());
    chmod(folder().toLocal8Bit().constData(), 0700);
    // Opening the path for writing would follow the link and empty the file it names. Renaming a
    // new file onto the path replaces the link itself.
    ASSERT_TRUE(QFile::link(victim, folder() + "STATUS.gif"));

    assets::extractResource("STATUS", "gif");
    EXPECT_EQ(readAll(victim), "the user's own words");
    EXPECT_FALSE(QFileInfo(folder() + "STATUS.gif").isSymLink());
    EXPECT_EQ(readAll(folder() + "STATUS.gif"), assets::resourceData("STATUS"));
}

// The folder is checked once, on the folder opened, and written through that handle: another
// user who swaps it for a link (a shared temporary folder without the sticky bit lets them
// rename it) after the check cannot steer a single write into the folder the link names.
TEST_F(Extraction, AFolderSwappedForALinkAfterItsCheckStillGetsTheWrites)
{
    QTemporaryDir elsewhere;
    // The other folder gets the permissions a private folder needs, so checking the path a second
    // time after the swap would find nothing wrong with it.
    chmod(elsewhere.path().toLocal8Bit().constData(), 0700);
    const QString moved = runtime_.path() + "/moved";
    const QByteArray bytes = assets::resourceData("DISK");
    const auto swap = [&] {
        // A folder keeps its identity when it is renamed, so the handle opened before still leads
        // to it under its new name, while the old path now leads elsewhere.
        ASSERT_EQ(std::rename(QFile::encodeName(runtime_.path() + "/tidyglow").constData(),
                              QFile::encodeName(moved).constData()), 0);
        ASSERT_TRUE(QFile::link(elsewhere.path(), runtime_.path() + "/tidyglow"));
    };
    const auto unswap = [&] {
        // Removes the link and not the folder it names. With the moved folder gone too, the second
        // pass starts from nothing, as the first did.
        QFile::remove(runtime_.path() + "/tidyglow");
        QDir(moved).removeRecursively();
    };

    // Swapped before the bytes are written, and swapped between the writing and the naming.
    for (const bool beforeStaging : {true, false}) {
        platform::OpenedTempFolder opened = platform::OpenedTempFolder::open();
        ASSERT_EQ(opened.problem(), "");
        if (beforeStaging)
            swap();
        platform::StagedFile staged = opened.stage("DISK.gif", bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!beforeStaging)
            swap();
        EXPECT_EQ(staged.publish().status, platform::WriteStatus::Ok);
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
            << "the write followed the link";
        EXPECT_EQ(readAll(moved + "/DISK.gif"), bytes);
        // Hidden and system entries are listed as well, so a passing file left beside the finished
        // one would show.
        EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"DISK.gif"});
        unswap();
    }
}

// Each file is written whole under a passing name and renamed into place: a process killed while
// its files are written leaves the files that were there whole, and nothing of its own.
TEST_F(Extraction, AProcessKilledBeforeItsFilesAreInPlaceLeavesTheOldFilesWholeAndNothingElse)
{
    QDir().mkpath(folder());
    chmod(folder().toLocal8Bit().constData(), 0700);
    writeAll(folder() + "STATUS.gif", "the file of the last start");

    // The child sends one byte through the pipe when all nine files are staged, so the parent
    // kills it neither too early nor after a guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        assets::MediaFiles media = assets::MediaFiles::stage(
            {{"DISK", "gif"}, {"DOUBLE", "gif"}, {"GAMING", "gif"}, {"PIE", "gif"}, {"GEAR", "gif"},
             {"STATUS", "gif"}, {"FOUND", "wav"}, {"FIXED", "wav"}, {"COMPLETE", "wav"}});
        const char done = 'x';
        (void)!write(ready[1], &done, 1);
        // The staged files are held by media, which must not go out of scope before the kill. The
        // loop calls pause again should some other signal interrupt it.
        for (;;)
            pause();
    }
    // With its own writing end open the parent would wait for ever if the child died before
    // sending the byte; closed, the read returns 0 and the check fails.
    close(ready[1]);
    char done = 0;
    EXPECT_EQ(read(ready[0], &done, 1), 1) << "the child staged its files";
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or handler runs in the child, and a clean folder
    // afterwards cannot be the work of its clean-up.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the folder is not read while its files are still
    // being released.
    waitpid(child, &status, 0);

    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"STATUS.gif"});
    EXPECT_EQ(readAll(folder() + "STATUS.gif"), "the file of the last start");
}

TEST_F(Extraction, AnUnsafeFolderIsRefused)
{
    QTemporaryDir elsewhere;
    struct Case {
        const char* what;
        // Puts one kind of unfit folder at the private path; it is called once that path has been
        // cleared.
        std::function<void()> prepare;
    };
    const std::vector<Case> cases{
        {"open to other users", [&] { QDir().mkpath(folder()); chmod(folder().toLocal8Bit().constData(), 0777); }},
        {"readable by the group", [&] { QDir().mkpath(folder()); chmod(folder().toLocal8Bit().constData(), 0750); }},
        {"a link to another folder",
         [&] { chmod(elsewhere.path().toLocal8Bit().constData(), 0700);
               QFile::link(elsewhere.path(), runtime_.path() + "/tidyglow"); }},
        {"a plain file", [&] { writeAll(runtime_.path() + "/tidyglow", "x"); }},
    };
    for (const Case& c : cases) {
        // The first call clears a real folder and the second a link or a plain file, so either
        // kind of leftover is gone before the next case.
        QDir(runtime_.path() + "/tidyglow").removeRecursively();
        QFile::remove(runtime_.path() + "/tidyglow");
        c.prepare();
        try {
            assets::extractResource("DISK", "gif");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const assets::AssetError& e) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the path. The reason after it differs from case to
            // case and is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + (folder() + "DISK.gif").toStdString() + "\". ", 0), 0u)
                << c.what << ": " << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/DISK.gif")) << c.what;
        // Takes the link away before the next pass, whose recursive removal would otherwise be
        // given a path leading to the other folder.
        QFile::remove(runtime_.path() + "/tidyglow");
    }
}

TEST_F(Extraction, AFolderOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    QDir().mkpath(folder());
    chmod(folder().toLocal8Bit().constData(), 0700);
    ASSERT_EQ(chown(folder().toLocal8Bit().constData(), 65534, 65534), 0);
    // The lookup reports the trouble in its result and does not throw; extracting a file turns it
    // into an AssetError.
    EXPECT_FALSE(platform::userTempFolder().problem.empty());
    EXPECT_THROW(assets::extractResource("DISK", "gif"), assets::AssetError);
}

TEST_F(Extraction, WithoutARuntimeFolderAFolderOfTheUsersOwnUnderTheSystemTemporaryFolderIsUsed)
{
    QTemporaryDir systemTemp;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", systemTemp.path().toLocal8Bit());
    // Users share the system temporary folder, so the name carries the user's number: for user
    // 1000 it ends in /tidyglow-1000/.
    const QString expected = systemTemp.path() + "/tidyglow-" + QString::number(geteuid()) + "/";
    EXPECT_EQ(QString::fromStdString(platform::userTempFolder().path), expected);
    assets::extractResource("FOUND", "wav");
    EXPECT_EQ(readAll(expected + "FOUND.wav"), assets::resourceData("FOUND"));
    struct stat info {};
    ASSERT_EQ(lstat(expected.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Extraction, AFailedWriteIsAStreamWriteErrorAndLeavesTheOldFileWhole)
{
    QDir().mkpath(folder());
    chmod(folder().toLocal8Bit().constData(), 0700);
    writeAll(folder() + "PIE.gif", "the file of the last start");
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the code can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be
    // restored without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        assets::extractResource("PIE", "gif");
    } catch (const assets::AssetError& e) {
        message = e.what();
    }
    // The limit holds for the whole process, so it is lifted before anything is checked or
    // reported; the message was kept for that.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(readAll(folder() + "PIE.gif"), "the file of the last start");
    // The part written before the failure must not stay behind under a passing name either.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"PIE.gif"});
}

} // namespace
