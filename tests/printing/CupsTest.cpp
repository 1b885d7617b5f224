// Printing through a real print system: a private CUPS scheduler of the
// test's own, never the machine's, with one queue as its default.
#include "PrintFixture.h"

#include "platform/testing/Script.h"
#include "printing/Printer.h"
#include "resources/Resources.h"
#include "store/Dump.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char Queue[] = "nurvel-test";
const std::string Example = std::string(NURVEL_DATA_DIR) + "/ex16clr.kid";

// A scheduler with its own cupsd.conf and cups-files.conf in a temporary
// folder, listening on a socket there. It runs as root and its filters as
// lp, who owns its folders. It keeps every spooled document.
class PrivateScheduler {
public:
    // Has to be written out, because declaring the deleted copy constructor takes away the
    // implicit default one.
    PrivateScheduler() = default;
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    ~PrivateScheduler()
    {
        // Start can fail before it launches cupsd, and then there is no process to end.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();  // SIGTERM to its process id
            // A scheduler that has not shut down within ten seconds is killed. The second wait
            // lets the process be gone before the members are destroyed.
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished();
            }
        }
    }

    // Starts the scheduler and adds the queue as its default; false with
    // the reason in Error() when it cannot.
    bool Start()
    {
        if (!m_folder.isValid())
            return Fail("no temporary folder");
        const std::string root = m_folder.path().toStdString();
        // The folders named in cups-files.conf below. They have to exist before the loop that
        // hands the contents of root to lp.
        for (const char* folder : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
            std::filesystem::create_directories(root + '/' + folder);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before cupsd reads it. The Preserve settings keep ended jobs listed for Jobs
        // and their documents on disk for SpooledDocument; the open policy lets lpadmin work
        // without a password.
        std::ofstream(root + "/cupsd.conf") << "Listen " << Socket() << "\n"
                                            << "LogLevel warn\n"
                                               "PreserveJobFiles Yes\n"
                                               "PreserveJobHistory Yes\n"
                                               "Browsing No\n"
                                               "WebInterface No\n"
                                               "DefaultAuthType None\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n"
                                               "</Location>\n"
                                               "<Policy default>\n  <Limit All>\n"
                                               "    Order allow,deny\n    Allow all\n"
                                               "  </Limit>\n</Policy>\n";
        // FileDevice permits queues with a file: device, which the test queues need. The ErrorLog
        // path is the one Log reads.
        std::ofstream(root + "/cups-files.conf") << "User lp\nGroup lp\n"
                                                 << "ServerRoot " << root << "\n"
                                                 << "RequestRoot " << root << "/spool\n"
                                                 << "TempDir " << root << "/spool/tmp\n"
                                                 << "CacheDir " << root << "/cache\n"
                                                 << "StateDir " << root << "/state\n"
                                                 << "AccessLog " << root << "/log/access_log\n"
                                                 << "ErrorLog " << root << "/log/error_log\n"
                                                 << "PageLog " << root << "/log/page_log\n"
                                                 << "FileDevice Yes\n";
        const passwd* lp = getpwnam("lp");
        if (!lp)
            return Fail("no user lp");
        // QTemporaryDir creates its folder for the owner alone. The loop below covers what lies in
        // root but not root itself, so lp could not reach its folders without this.
        std::filesystem::permissions(root, std::filesystem::perms(0755));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (chown(entry.path().c_str(), lp->pw_uid, lp->pw_gid) != 0)
                return Fail("cannot give " + entry.path().string() + " to lp");

        // With -f cupsd stays in the foreground, so the child process held here is the scheduler
        // itself and the destructor's terminate reaches it.
        m_cupsd.start("/usr/sbin/cupsd", {"-f", "-c", QString::fromStdString(root + "/cupsd.conf"),
                                          "-s", QString::fromStdString(root + "/cups-files.conf")});
        if (!m_cupsd.waitForStarted(10000))
            return Fail("cupsd did not start");
        // A started process does not yet listen on its socket, so lpstat is repeated until it
        // reports a running scheduler; lpadmin would fail before that.
        if (!WaitFor([&] {
                return RunProgram("lpstat", {"-h", Socket(), "-r"}).out == "scheduler is running\n";
            }))
            return Fail("cupsd does not answer: " + Log());
        // After -p, the -E option enables the queue and makes it accept jobs. Output sent to
        // /dev/null is discarded, so the tests look at the job's state and its spooled document
        // instead.
        const Finished added =
            RunProgram("lpadmin", {"-h", Socket(), "-p", Queue, "-E", "-v", "file:///dev/null"});
        // Runs even if adding the queue failed, so that the error can hold the messages of both
        // commands.
        const Finished chosen = RunProgram("lpadmin", {"-h", Socket(), "-d", Queue});
        if (added.exitCode != 0 || chosen.exitCode != 0)
            return Fail("lpadmin failed: " + added.err + chosen.err);
        return true;
    }

    std::string Socket() const { return m_folder.path().toStdString() + "/cups.sock"; }
    const std::string& Error() const { return m_error; }
    // Empty when the scheduler has not written a log yet.
    std::string Log() const
    {
        std::ifstream in(m_folder.path().toStdString() + "/log/error_log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The document CUPS spooled for the job.
    std::string SpooledDocument(int job) const
    {
        char name[32];
        // CUPS names the first document of job 12 d00012-001. Even the longest int fits in the 32
        // characters.
        std::snprintf(name, sizeof name, "/spool/d%05d-001", job);
        return m_folder.path().toStdString() + name;
    }

    // The environment a program needs to print here.
    std::vector<std::string> Environment() const
    {
        // CUPS clients take a default printer from LPDEST or PRINTER before they ask the
        // scheduler, so values set on the machine are blanked here.
        return {"CUPS_SERVER=" + Socket(), "LPDEST=", "PRINTER="};
    }

    // Waits, 30 seconds at most, until done says so.
    template <class Done>
    static bool WaitFor(Done done)
    {
        // The steady clock is not moved by changes to the system time. The limit is looked at
        // between calls of done, so a slow call can run past it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    // Returns false so that Start can leave with the reason in one statement.
    bool Fail(std::string why)
    {
        m_error = std::move(why);
        return false;
    }

    // Declared before the process, so it is destroyed after it: the folder is removed once the
    // scheduler has gone.
    QTemporaryDir m_folder;
    QProcess m_cupsd;
    std::string m_error;
};

struct Job {
    int id = 0;
    std::string title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// The queue's jobs, asked of the scheduler on its socket.
std::vector<Job> Jobs(const PrivateScheduler& scheduler, const std::string& queue = Queue)
{
    // Comes back empty both for a queue without jobs and when the scheduler cannot be reached.
    std::vector<Job> jobs;
    // A path as the host with AF_LOCAL connects to the domain socket directly, so this does not
    // depend on the server name that StartProgram sets and EndProgram clears.
    http_t* http = httpConnect2(scheduler.Socket().c_str(), 0, nullptr, AF_LOCAL,
                                HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
    if (!http)
        return jobs;
    cups_job_t* list = nullptr;
    // The 0 asks for the jobs of all users, and the last argument includes ended ones. On an error
    // the count is -1, so the loop adds nothing.
    const int count = cupsGetJobs2(http, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        jobs.push_back({list[i].id, list[i].title, list[i].state});
    // The titles were copied into strings above, so the list can be released here.
    cupsFreeJobs(count, list);
    httpClose(http);
    return jobs;
}

// The job of the queue once it has ended, completed or not.
std::optional<Job> EndedJob(const PrivateScheduler& scheduler, const std::string& queue = Queue)
{
    std::optional<Job> ended;
    PrivateScheduler::WaitFor([&] {
        const auto jobs = Jobs(scheduler, queue);
        // IPP numbers its job states in order: stopped, canceled, aborted and completed come after
        // pending, held and processing. So a failed job ends the wait too, and callers check the
        // state. With two jobs in the queue the wait runs out and nothing is returned.
        if (jobs.size() == 1 && jobs[0].state >= IPP_JSTATE_STOPPED)
            ended = jobs[0];
        return ended.has_value();
    });
    return ended;
}

}  // namespace

class CupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs, so EndProgram has to
        // cope with a program that was not started.
        if (geteuid() != 0)
            GTEST_SKIP() << "the private scheduler runs as root, with its filters as lp";
        // Settings stored by an earlier test, such as the landscape page set-up, would otherwise
        // carry over into this one.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Nurvel", "printers").clear();
        ASSERT_TRUE(m_scheduler.Start()) << m_scheduler.Error();
    }
    void TearDown() override
    {
        EndProgram();
        EmptyStore();
    }

    // Starts the program with the scheduler as its print system: it takes
    // the scheduler's queue for the default printer.
    void StartProgram()
    {
        // Static because the application object lives on after this function returns, and Qt keeps
        // referring to argc and argv.
        static int argc = 1;
        static char name[] = "nurvel_printing_tests";
        static char* argv[] = {name, nullptr};
        // The printer is asked for away from this thread, which reads
        // the server from the environment.
        cupsSetServer(m_scheduler.Socket().c_str());
        setenv("CUPS_SERVER", m_scheduler.Socket().c_str(), 1);
        RegisterResources();
        m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
        ASSERT_TRUE(m_app->InitInstance());
        TKidFrame::KnowPrinter();
        // Makes sure the program has the private queue before a test prints.
        ASSERT_EQ(Device, Queue);
    }

    void EndProgram()
    {
        // The program goes before the server name is cleared, so it does not turn to the machine's
        // scheduler while it ends. Tests call this themselves and TearDown calls it again; the
        // second call finds nothing to end.
        m_app.reset();
        cupsSetServer(nullptr);
        unsetenv("CUPS_SERVER");
    }

    PrivateScheduler m_scheduler;

private:
    std::unique_ptr<TKidApp> m_app;
};

TEST_F(CupsTest, CommandLinePrintsOnTheDefaultPrinter)
{
    const Finished run = RunNurvel({"--print", "immunizations", Example}, m_scheduler.Environment());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");

    const std::optional<Job> job = EndedJob(m_scheduler);
    ASSERT_TRUE(job) << m_scheduler.Log();
    EXPECT_EQ(job->title, "Nurvel Immunizations");
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED) << m_scheduler.Log();

    const std::string document = m_scheduler.SpooledDocument(job->id);
    EXPECT_EQ(PdfInfo(document, "Title"), "Nurvel Immunizations");
    EXPECT_EQ(PdfInfo(document, "Pages"), "1");
    std::ostringstream messages;
    // The same file is loaded into this process, so the expected words come from the record and
    // not from constants.
    ASSERT_EQ(LoadRecordFile(Example, messages), 0);
    // Needed before the first and the last immunization are read by index below.
    ASSERT_GT(NumImmunize, 0);
    const std::string text = PdfText(document);
    std::size_t at = text.find("Immunizations");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& word : {std::string(FieldText(KidInfo->Name)), std::string("VACCINE"),
                                   std::string(FieldText(Immunizations[0]->Vaccine)),
                                   std::string(FieldText(Immunizations[NumImmunize - 1]->Doctor))}) {
        // Each search starts where the previous word was found, which checks the order: child,
        // column header, first vaccine, last doctor.
        at = text.find(word, at);
        ASSERT_NE(at, std::string::npos) << word;
    }
}

// A queue name may hold a comma; the printer identity keeps it whole, and
// the job reaches that queue.
TEST_F(CupsTest, QueueWhoseNameHoldsACommaIsPrintedTo)
{
    const std::string lab = "Lab,2nd-floor";
    ASSERT_EQ(RunProgram("lpadmin", {"-h", m_scheduler.Socket(), "-p", lab, "-E", "-v", "file:///dev/null"})
                  .exitCode,
              0);
    // The command line names no printer, so the new queue has to be the default for the job to
    // reach it.
    ASSERT_EQ(RunProgram("lpadmin", {"-h", m_scheduler.Socket(), "-d", lab}).exitCode, 0);
    const Finished run = RunNurvel({"--print", "growth", Example}, m_scheduler.Environment());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::optional<Job> job = EndedJob(m_scheduler, lab);
    ASSERT_TRUE(job) << m_scheduler.Log();
    EXPECT_EQ(job->title, "Nurvel Growth Records");
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED) << m_scheduler.Log();
    // The first queue still exists and must not have received the job.
    EXPECT_TRUE(Jobs(m_scheduler).empty());
}

TEST_F(CupsTest, RefusedJobIsReported)
{
    // The queue stays in place as the default but turns new jobs away.
    ASSERT_EQ(RunProgram("cupsreject", {"-h", m_scheduler.Socket(), Queue}).exitCode, 0);
    const Finished run = RunNurvel({"--print", "growth", Example}, m_scheduler.Environment());
    EXPECT_EQ(run.exitCode, 1);
    const std::string start = "Not Printed: Nurvel Growth Records was not printed: ";
    // Only the fixed beginning is compared whole; of the reason that follows it, the next check
    // looks for one phrase.
    EXPECT_EQ(run.err.substr(0, start.size()), start);
    EXPECT_NE(run.err.find("not accepting jobs"), std::string::npos) << run.err;
    EXPECT_TRUE(Jobs(m_scheduler).empty());
}

// The frame identifies the scheduler's default printer at start-up, and a
// print command goes to it without a dialog.
TEST_F(CupsTest, FramePrintsOnThePrinterItFoundAtStartUp)
{
    // An ASSERT inside StartProgram leaves just that function. This wrapper stops the test as
    // well, before Frame() is used without a running program.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(Driver, "cups");
    EXPECT_EQ(Port, "file:///dev/null");
    {
        platform::testing::Script script;
        Frame()->OnCommand(1106);
        // An empty log shows that no dialog came up on the way to the printer.
        EXPECT_TRUE(script.Log().empty());
    }
    EndProgram();
    const std::optional<Job> job = EndedJob(m_scheduler);
    ASSERT_TRUE(job) << m_scheduler.Log();
    EXPECT_EQ(job->title, "Nurvel Print All Index");
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
}

// A printer that left the print system after start-up cannot start a job:
// the report is offered as a PDF instead.
TEST_F(CupsTest, PrinterGoneSinceStartUpOffersAPdf)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The program has already taken this queue as its printer, so it goes on to print to a name
    // the scheduler no longer knows.
    ASSERT_EQ(RunProgram("lpadmin", {"-h", m_scheduler.Socket(), "-x", Queue}).exitCode, 0);
    platform::testing::Script script;
    const std::string pdf = QDir::currentPath().toStdString() + "/gone.pdf";
    // The answer has to be in place before the command, because the file dialog opens while the
    // command runs.
    script.ChooseFile(pdf);
    Frame()->OnCommand(1107);
    // Asserted, since the next line reads the first entry.
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].caption, "Save Report as PDF");
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Immunizations");
}

// The page set-up of the printer keeps its settings for that printer: its
// next job comes on landscape pages.
TEST_F(CupsTest, PageSetupOfThePrinterTurnsItsJobsToLandscape)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    {
        // Created before the command so that it is there when the dialog opens; Answered then
        // tells that the dialog really came up.
        const PageSetupAnswer answer("landscape", QDialogButtonBox::Ok);
        Frame()->OnCommand(1123);
        EXPECT_TRUE(answer.Answered());
        platform::testing::Script script;
        Frame()->OnCommand(1107);
        EXPECT_TRUE(script.Log().empty());
    }
    EndProgram();
    const std::optional<Job> job = EndedJob(m_scheduler);
    ASSERT_TRUE(job) << m_scheduler.Log();
    const std::string size = PdfInfo(m_scheduler.SpooledDocument(job->id), "Page size");
    // The size reads like "841.89 x 595.28 pts". stod stops at the first blank, and skipping the
    // three characters of " x " leads to the second number.
    const double width = std::stod(size);
    const double height = std::stod(size.substr(size.find(" x ") + 3));
    EXPECT_GT(width, height) << size;
}
