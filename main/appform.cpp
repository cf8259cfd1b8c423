// The window's construction, its start-up sequence, the centring rule and the start of the
// collectors.
#include "main/appform.h"

#include "assets/assets.h"
#include "main/collectors/tdirectorysearcher.h"
#include "main/collectors/tregistrysearcher.h"
#include "main/deliverygate.h"
#include "main/design.h"
#include "platform/ownexe.h"
#include "platform/sound.h"
#include "platform/tempfolder.h"
#include "platform/threadpriority.h"
#include "versioninfo/versioninfo.h"

#include <QApplication>
#include <QEvent>

#include <future>
#include <memory>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace tidyglow {

namespace {

// Starts staging the start-up files on a thread of their own, which keeps off the calling
// thread's processor; without a thread to be had, they are staged when the window asks for them.
// The window's call puts them in place. The last copy of what it returns waits for that thread.
std::function<StartUpFiles()> startUpFilesAhead()
{
    struct Ahead {
        std::shared_future<StartUpFiles> files;
        std::jthread thread; // joined before the files go
    };
    auto ahead = std::make_shared<Ahead>();
    std::packaged_task<StartUpFiles()> make(&StartUpFiles::stage);
    ahead->files = make.get_future().share();
    try {
        ahead->thread = std::jthread(std::move(make));
        platform::keepOffCallersProcessor(ahead->thread.native_handle());
    } catch (const std::system_error&) {
        ahead->files = std::async(std::launch::deferred, &StartUpFiles::stage).share();
    }
    return [ahead] {
        StartUpFiles files = ahead->files.get();
        files.publish();
        return files;
    };
}

} // namespace

AppFormServices AppFormServices::system()
{
    AppFormServices s;
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    s.random = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
    s.playSound = [](const QString& path) { platform::playSoundAsync(path.toStdString()); };
    s.showMessage = [](const TDialogService::Request& request, QWidget* window) {
        TDialogService::MessageDialog(request, window);
    };
    s.startUpFiles = startUpFilesAhead();
    s.startCollectors = [](ListHandOver folders, ListHandOver keys) {
        TDirectorySearcher::Start(std::move(folders));
        TRegistrySearcher::Start(std::move(keys));
    };
    return s;
}

TAppForm::TAppForm(Clock& clock, AppFormServices services)
    : TimerStatus(clock, 500), TimerRegistry(clock, 500), TimerDrives(clock, 500), TimerGaming(clock, 500),
      TimerStart(clock, 1), TimerRAM(clock, 500), TimerMaximize(clock, 100), m_clock(clock),
      m_services(std::move(services)), m_firstPaint(clock, [this] { prepareUnseen(); }),
      m_gate(DeliveryGate::create(this))
{
    setClientSize(723, 544);
    createControls();
    connectTimers();
    connectTitleBar();
    connectSidebar();
    FormCreate();
    OnResize = [this] { FormResize(); };
    Resize();
    OnClose = [this] { m_gate->shut(); };
    installEventFilter(&m_firstPaint);
}

TAppForm::FirstPaint::FirstPaint(Clock& clock, std::function<void()> settled)
    : m_onSettled(std::move(settled)), m_settle(clock, [this] {
          m_settled = true;
          if (auto held = std::exchange(m_held, nullptr))
              held();
          m_onSettled();
      })
{
}

bool TAppForm::FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        m_settle.start(design::kFirstFrameSettle);
    }
    return false;
}

void TAppForm::FirstPaint::afterFirstFrame(const QWidget& window, std::function<void()> work)
{
    if (window.isVisible() && !m_settled)
        m_held = std::move(work);
    else
        work();
}

// Once the first frame is on the screen, what it did not need is made ready while the window
// waits for its first step: the program's icon for the window manager (and the message boxes),
// the title bar buttons' pictures under the pointer, the hidden sidebar's pictograms, the
// gauge (needed at 5 s), the completion animation (needed at the first repair's verdict) and
// the fonts of the captions and the verdict line. All of it would also be made on first use,
// so nothing depends on this having run.
void TAppForm::prepareUnseen()
{
    QApplication::setWindowIcon(assets::programIcon());
    ImageList24.prepare(); // the buttons' pictures under the pointer
    for (const Section& section : kSections)
        (this->*section.pictogram)->prepare();
    // The captions share one size; the verdict line has its own.
    Label1->prepare();
    Label6->prepare();
    SkAnimatedImageGauge->prepare();
    SkAnimatedImageComplete->prepare();
}

TAppForm::~TAppForm()
{
    m_gate->shut();
}

StartUpFiles StartUpFiles::stage()
{
    StartUpFiles files;
    // The program's names come from its own version block.
    const std::string program = platform::ownExecutablePath();
    TEXEVersionData version;
    ReadVersionData(program, version);
    files.company = QString::fromStdString(version.CompanyName);
    files.product = QString::fromStdString(version.ProductName);
    files.version = QString::fromStdString(FormatAppVersion(FileVersionMS(program)));

    // The GIF player and the sound take file paths, so the media go to the temporary folder.
    files.media = std::make_shared<assets::MediaFiles>(assets::MediaFiles::stage(
        {{"DISK", "gif"}, {"DOUBLE", "gif"}, {"GAMING", "gif"}, {"PIE", "gif"}, {"GEAR", "gif"},
         {"STATUS", "gif"}, {"FOUND", "wav"}, {"FIXED", "wav"}, {"COMPLETE", "wav"}}));
    files.tempPath = files.media->folderPath();
    // The window opens on the Status examination, whose animation then starts from its first
    // frame decoded here, once the file in place holds these bytes.
    files.firstGif = std::make_shared<TGifPlayer::ReadAhead>(files.tempPath + QStringLiteral("STATUS.gif"),
                                                             assets::resourceData("STATUS"));
    return files;
}

void StartUpFiles::publish() const
{
    if (media)
        media->publish();
}

StartUpFiles StartUpFiles::make()
{
    StartUpFiles files = stage();
    files.publish();
    return files;
}

void TAppForm::FormCreate()
{
    const StartUpFiles files = m_services.startUpFiles ? m_services.startUpFiles() : StartUpFiles::make();
    AppCompany = files.company;
    AppProduct = files.product;
    AppVersion = files.version;
    AppTitle = AppCompany + QStringLiteral(" - ") + AppProduct;
    setCaption(AppTitle);
    m_tempPath = files.tempPath;

    Klasorler = TStringList();
    RegAnahtarlar = TStringList();

    // The issue tallies: RAM always has one; the others are drawn once per run.
    RamIssues = 1;
    DriveIssues = m_services.random(10) + 5;
    RegistryIssues = m_services.random(10) + 5;
    GamingIssues = m_services.random(3) + 3;

    Label6->setVisible(false);
    Rectangle2->setVisible(false);
    GifPlayer = std::make_unique<TGifPlayer>(m_clock, files.firstGif);
    GifPlayer->setImage(Image1);
    StatusAcildi();
}

void TAppForm::FormResize()
{
    // The pictures stand above the middle of the panel (2.5, not 2); each line is centred under
    // its picture by its own width.
    const float w = Rectangle1->Width();
    const float h = Rectangle1->Height();
    Image1->setX((w - Image1->Width()) / 2);
    Image1->setY((h - Image1->Height()) / 2.5f);
    Label5->setY(Image1->Height() + Image1->Y() + 16);
    Label5->setX(Image1->X() - 150);
    Glyph4->setX((w - Glyph4->Width()) / 2);
    Glyph4->setY((h - Glyph4->Height()) / 2.5f);
    Label6->setY(Glyph4->Height() + Glyph4->Y() + 16);
    Label6->setX(Glyph4->X() - 50);
    SkAnimatedImageComplete->setX((w - SkAnimatedImageComplete->Width()) / 2);
    SkAnimatedImageComplete->setY((h - SkAnimatedImageComplete->Height()) / 2.5f);
    SkAnimatedImageGauge->setX((w - SkAnimatedImageGauge->Width()) / 2);
    SkAnimatedImageGauge->setY((h - SkAnimatedImageGauge->Height()) / 2.5f);
}

void TAppForm::TimerStartTimer()
{
    TimerStart.setEnabled(false);
    if (!m_services.startCollectors)
        return;
    // Each finished list replaces the window's list in one step on this thread; a list that
    // arrives once the window is closing is dropped.
    const auto handOver = [gate = m_gate, this](TStringList TAppForm::*target) -> ListHandOver {
        return [gate, this, target](TStringList&& list) {
            auto shared = std::make_shared<TStringList>(std::move(list));
            gate->post([this, target, shared] { this->*target = std::move(*shared); });
        };
    };
    m_services.startCollectors(handOver(&TAppForm::Klasorler), handOver(&TAppForm::RegAnahtarlar));
}

} // namespace tidyglow
