// The help engine: one help window, reused between calls, that shows the
// topics of a help file by context number and its contents with links.
#include "platform/Help.h"

#include "platform/DataFolder.h"
#include "platform/qt/QtCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <vector>

namespace platform {
namespace {

// Title and paragraphs are plain text as read from the file; they are escaped when a page or link
// is built from them.
struct Topic {
    unsigned long number = 0;
    QString title;
    QStringList paragraphs;
};

struct HelpText {
    std::vector<Topic> topics;
    std::vector<unsigned long> contents;  // empty: all topics in file order

    // When a number occurs twice, the first topic in file order wins. The pointer goes into the
    // vector, so it holds only until topics is changed or replaced.
    const Topic* Find(unsigned long number) const
    {
        for (const Topic& topic : topics)
            if (topic.number == number)
                return &topic;
        return nullptr;
    }
};

// An empty string, stray characters or a value too large for unsigned long give nothing, which
// keeps a real topic 0 apart from a failed parse.
std::optional<unsigned long> ParseNumber(const QString& text)
{
    bool ok = false;
    const unsigned long number = text.toULong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Reads line by line with three pieces of state: the topic being filled, whether a contents list
// is running, and whether the next text line continues a paragraph. Text before the first topic,
// or between a contents list and the next topic, is dropped.
HelpText ParseHelp(const QString& text)
{
    HelpText help;
    Topic* topic = nullptr;
    bool inContents = false;
    bool paragraphOpen = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Tested before trimming, so only a # in the first column marks a comment. The line is
        // skipped before the blank-line test and so does not split the paragraph around it.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString trimmed = line.trimmed();
        if (inContents) {
            if (trimmed.isEmpty())
                continue;
            if (const auto number = ParseNumber(trimmed)) {
                help.contents.push_back(*number);
                continue;
            }
            // The first line that is neither blank nor a number ends the list and is then handled
            // below like any other, so a topic may follow the numbers directly.
            inContents = false;
        }
        if (trimmed == QLatin1String("@contents")) {
            inContents = true;
            topic = nullptr;
            continue;
        }
        if (trimmed.startsWith(QLatin1String("@topic "))) {
            // "@topic 12 Opening a File" leaves "12 Opening a File"; the space at index 2 splits
            // it into number 12 and the title. Without a space the whole rest is the number and
            // the title stays empty.
            const QString rest = trimmed.mid(7).trimmed();
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            const auto number = ParseNumber(space < 0 ? rest : rest.left(space));
            // A heading without a valid number leaves no current topic, so the text under it is
            // skipped instead of being added to the topic before.
            topic = nullptr;
            if (number) {
                help.topics.push_back({*number, space < 0 ? QString() : rest.mid(space + 1).trimmed(), {}});
                // Growing the vector may move its topics, so the pointer is taken anew after each
                // push_back.
                topic = &help.topics.back();
            }
            paragraphOpen = false;
            continue;
        }
        if (!topic)
            continue;
        if (trimmed.isEmpty()) {
            paragraphOpen = false;
        } else if (paragraphOpen) {
            // Lines of one paragraph are joined with a single space; a blank line or a new topic
            // closes it.
            topic->paragraphs.back() += QLatin1Char(' ') + trimmed;
        } else {
            topic->paragraphs.push_back(trimmed);
            paragraphOpen = true;
        }
    }
    return help;
}

// The link reads like topic:12, which the window's click handler splits into the scheme "topic"
// and the path "12". The title goes in last, so a percent sign in it is not taken for a place
// marker.
QString TopicLink(const Topic& topic)
{
    return QStringLiteral("<a href=\"topic:%1\">%2</a>")
        .arg(topic.number)
        .arg(topic.title.toHtmlEscaped());
}

// Title and paragraphs are escaped here, so callers pass plain text; markup passed in would show
// as literal characters.
QString Page(const QString& title, const QStringList& paragraphs)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    for (const QString& paragraph : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

const QStringList& UsingHelpText()
{
    static const QStringList text = {
        QStringLiteral("Help opens in this window beside the program. Choose \"Contents\" in a Help "
                       "menu to see the list of topics, or a topic item to go straight to it."),
        QStringLiteral("Click an underlined title in the contents to read that topic. The "
                       "\"Contents\" button at the top brings the list back, and \"Back\" returns "
                       "to the page you read before."),
        QStringLiteral("The help window stays open while you work, so you can read and follow the "
                       "steps at the same time. Close it when you are done; the program closes it "
                       "when it ends."),
    };
    return text;
}

class HelpWindow : public QWidget {
public:
    HelpWindow()
    {
        setObjectName(QStringLiteral("NurvelHelp"));
        // Closing destroys the window, and its history with it; TheHelpWindow() then turns null
        // and the next request builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Nurvel Help"));
        resize(560, 480);

        auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
        m_back = new QPushButton(QStringLiteral("&Back"), this);
        m_browser = new QTextBrowser(this);
        // The browser would otherwise try to load topic:12 as a document of its own. Clicks still
        // arrive through anchorClicked, where links of other schemes are ignored.
        m_browser->setOpenLinks(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(m_back);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(m_browser);

        connect(contents, &QPushButton::clicked, this, [this] { ShowContents(); });
        connect(m_back, &QPushButton::clicked, this, [this] { Back(); });
        connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme() == QLatin1String("topic"))
                if (const auto number = ParseNumber(url.path()))
                    ShowTopic(*number);
        });
        m_back->setEnabled(false);
    }

    // Replaces the topics without touching the page on view; the caller shows a page afterwards.
    void SetHelp(HelpText help, QString fileName)
    {
        m_help = std::move(help);
        m_fileName = std::move(fileName);
    }

    // A missing number still brings up a page, one that names the file and the number; the result
    // tells the caller which of the two was shown.
    bool ShowTopic(unsigned long number)
    {
        if (const Topic* topic = m_help.Find(number)) {
            Show(Page(topic->title, topic->paragraphs));
            return true;
        }
        ShowProblem(QStringLiteral("The help file \"%1\" has no topic with the context number %2.")
                        .arg(m_fileName)
                        .arg(number));
        return false;
    }

    void ShowContents()
    {
        QString html = QStringLiteral("<h2>Contents</h2><ul>");
        if (m_help.contents.empty()) {
            for (const Topic& topic : m_help.topics)
                html += QStringLiteral("<li>%1</li>").arg(TopicLink(topic));
        } else {
            // The list sets the order, and a number without a topic is left out.
            for (unsigned long number : m_help.contents)
                if (const Topic* topic = m_help.Find(number))
                    html += QStringLiteral("<li>%1</li>").arg(TopicLink(*topic));
        }
        Show(html + QStringLiteral("</ul>"));
    }

    void ShowUsingHelp() { Show(Page(QStringLiteral("Using Help"), UsingHelpText())); }

    void ShowProblem(const QString& text) { Show(Page(QStringLiteral("Help Not Available"), {text})); }

private:
    // All new pages go through here, which keeps the history and the Back button in step with the
    // browser.
    void Show(const QString& html)
    {
        // Showing the same page again adds no step. Contents, topic 3, topic 3 leaves one entry,
        // so a single Back returns to the contents.
        if (!m_current.isEmpty() && html != m_current)
            m_history.push_back(m_current);
        m_current = html;
        m_browser->setHtml(html);
        m_back->setEnabled(!m_history.empty());
        show();
        activateWindow();
    }

    // The page being left is not kept, so there is no way forward again. The browser is set
    // directly, because Show() would push that page back onto the history.
    void Back()
    {
        if (m_history.empty())
            return;
        m_current = m_history.back();
        m_history.pop_back();
        m_browser->setHtml(m_current);
        m_back->setEnabled(!m_history.empty());
    }

    QTextBrowser* m_browser = nullptr;
    QPushButton* m_back = nullptr;
    HelpText m_help;
    QString m_fileName;
    QString m_current;
    // Finished HTML rather than topic numbers, so Back can show a page even after another help
    // file has replaced m_help.
    std::vector<QString> m_history;
};

// The QPointer becomes null by itself when the window is destroyed, whether by its close button or
// by HELP_QUIT.
QPointer<HelpWindow>& TheHelpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

HelpWindow& OpenHelpWindow()
{
    QPointer<HelpWindow>& window = TheHelpWindow();
    if (!window)
        window = new HelpWindow;
    return *window;
}

QString DataFolderName() { return QFile::decodeName(DataFolder().c_str()); }

// The current directory first, then the program's data folder.
QString FindHelpFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isFile())
        return QFileInfo(name).absoluteFilePath();
    if (DataFolder().empty())
        return {};
    const QString installed = QDir(DataFolderName()).filePath(name);
    return QFileInfo(installed).isFile() ? installed : QString();
}

}  // namespace

// Returns true when the requested page was shown or the window closed. An unknown command returns
// false without opening a window; a missing file or topic returns false with a page that says so.
bool WinHelp(Window* owner, std::string_view helpFile, unsigned command, unsigned long data)
{
    (void)owner;
    if (qt::Hooks().help)
        qt::Hooks().help(helpFile, command, data);

    if (command == HELP_QUIT) {
        // Deleting null is harmless, so quitting without an open help window also succeeds.
        delete TheHelpWindow().data();
        return true;
    }
    if (command == HELP_HELPONHELP) {
        OpenHelpWindow().ShowUsingHelp();
        return true;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX)
        return false;

    const QString name = qt::FromUtf8(helpFile);
    HelpWindow& window = OpenHelpWindow();
    const QString path = FindHelpFile(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // Empties the topics of the file before, so the Contents button cannot list them under the
        // new name.
        window.SetHelp({}, name);
        window.ShowProblem(DataFolder().empty()
                               ? QStringLiteral("The help file \"%1\" was not found in the current folder.").arg(name)
                               : QStringLiteral("The help file \"%1\" was not found in the current folder "
                                                "or in %2.")
                                     .arg(name, QDir::toNativeSeparators(DataFolderName())));
        return false;
    }
    // The file is read anew for each request, so a changed help file takes effect at the next
    // call.
    window.SetHelp(ParseHelp(QString::fromUtf8(file.readAll())), name);
    if (command == HELP_INDEX) {
        window.ShowContents();
        return true;
    }
    return window.ShowTopic(data);
}

}  // namespace platform
