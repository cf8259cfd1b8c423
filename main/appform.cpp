#include "main/appform.h"

#include "assets/assets.h"
#include "main/collectors/tdirectorysearcher.h"
#include "main/collectors/tregistrysearcher.h"
#include "main/deliverygate.h"
#include "platform/ownexe.h"
#include "platform/sound.h"
#include "platform/tempfolder.h"
#include "toolkit/messagedialog.h"
#include "versioninfo/versioninfo.h"

#include <QFileInfo>

#include <random>

namespace tidyglow {

namespace {

constexpr QRgb kTitleBarFill = 0xFF202A2F;
constexpr QRgb kSidebarFill = 0xFF22282D;
constexpr QRgb kOpenSectionFill = 0xFF2F373F;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kLightGray = 0xFFD3D3D3;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kHoverFill = 0xFF272D34;
constexpr int kStepInterval = 500;

// The window is drawn at whatever scale the screen has; pictures come at twice their size so
// that they stay sharp on high-density screens.
constexpr qreal kPictureScale = 2.0;

// The first finished run of a repair sets its flag, zeroes its tally and says it fixed the
// issues; every later run finds nothing.
QString settleRepair(bool& fixed, std::int32_t& tally, const char* firstVerdict, const char* laterVerdict)
{
    if (fixed)
        return QString::fromLatin1(laterVerdict);
    fixed = true;
    tally = 0;
    return QString::fromLatin1(firstVerdict);
}

template <typename T, typename... Args>
T* make(TControl* parent, const char* name, Args&&... args)
{
    return new T(parent, QString::fromLatin1(name), std::forward<Args>(args)...);
}

TRectangle* rectangle(TControl* parent, const char* name, QRgb fill, float opacity = 1.0f)
{
    auto* r = make<TRectangle>(parent, name);
    r->setFillColor(fill);
    r->setOpacity(opacity);
    return r;
}

TLabel* label(TControl* parent, const char* name, float fontSize, QRgb color, Qt::Alignment align)
{
    auto* l = make<TLabel>(parent, name);
    l->setFontSize(fontSize);
    l->setFontColor(color);
    l->setHorzAlign(align);
    return l;
}

} // namespace

AppFormServices AppFormServices::system()
{
    AppFormServices s;
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    s.random = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
    s.playSound = [](const QString& path) { platform::playSoundAsync(path.toStdString()); };
    s.startCollectors = [](ListHandOver folders, ListHandOver keys) {
        TDirectorySearcher::Start(std::move(folders));
        TRegistrySearcher::Start(std::move(keys));
    };
    return s;
}

TAppForm::TAppForm(Clock& clock, AppFormServices services)
    : TimerStatus(clock, 500), TimerRegistry(clock, 500), TimerDrives(clock, 500), TimerGaming(clock, 500),
      TimerStart(clock, 1), TimerRAM(clock, 500), TimerMaximize(clock, 100), m_clock(clock),
      m_services(std::move(services)), m_gate(DeliveryGate::create(this))
{
    setClientSize(723, 544);
    createControls();
    createTimers();
    connectTitleBar();
    connectSidebar();
    FormCreate();
    FormResize();
    OnResize = [this] { FormResize(); };
    OnClose = [this] { m_gate->shut(); };
}

TAppForm::~TAppForm()
{
    m_gate->shut();
}

void TAppForm::createControls()
{
    TControl* form = &root();

    // Title bar: icon, title text and the strip of four buttons at the right end.
    Rectangle3 = rectangle(form, "Rectangle3", kTitleBarFill, 0.9f);
    Rectangle3->setAlign(TAlignLayout::Top);
    Rectangle3->setHeight(32);
    Image2 = make<TImage>(Rectangle3, "Image2");
    Image2->setOpacity(0.9f);
    Image2->setWidth(32);
    Image2->setAlign(TAlignLayout::Left);
    Image2->setBitmap(assets::picture(QStringLiteral("emblem"), kPictureScale));
    Rectangle7 = rectangle(Rectangle3, "Rectangle7", kTitleBarFill, 0.9f);
    Rectangle7->setWidth(96);
    Rectangle7->setAlign(TAlignLayout::Right);
    Label7 = label(Rectangle3, "Label7", 20, kWhite, Qt::AlignLeft);
    Label7->setWidth(297);
    Label7->setMargins({5, 0, 0, 0});
    Label7->setAlign(TAlignLayout::Left);
    Label7->setText(QStringLiteral("ZANDRIX - Tidyglow"));

    Rectangle8 = rectangle(Rectangle7, "Rectangle8", kTitleBarFill, 0.9f);
    Rectangle8->setSize(96, 24);
    Rectangle8->setAlign(TAlignLayout::Center);
    // Right-docked from the right edge inwards: close, maximise/restore, minimise, About.
    const auto button = [this](const char* name, const char* glyphName, int index, TGlyph*& glyph) {
        TRectangle* r = rectangle(Rectangle8, name, kTitleBarFill, 0.9f);
        r->setSize(24, 24);
        r->setAlign(TAlignLayout::Right);
        glyph = make<TGlyph>(r, glyphName);
        glyph->setSize(24, 24);
        glyph->setAlign(TAlignLayout::Right);
        glyph->setImages(&ImageList24);
        glyph->setImageIndex(index);
        return r;
    };
    Rectangle6 = button("Rectangle6", "Glyph3", 0, Glyph3);
    Rectangle5 = button("Rectangle5", "Glyph2", 2, Glyph2);
    Rectangle4 = button("Rectangle4", "Glyph1", 4, Glyph1);
    Rectangle13 = button("Rectangle13", "Glyph5", 8, Glyph5);
    for (const char* name : {"close", "close-hover", "maximise", "maximise-hover", "minimise", "minimise-hover",
                             "restore", "restore-hover", "about"})
        ImageList24.add(assets::picture(QString::fromLatin1(name), kPictureScale));

    // Sidebar: five sections of a pictogram over a label, each reacting as one.
    Rectangle2 = rectangle(form, "Rectangle2", kSidebarFill);
    Rectangle2->setWidth(128);
    Rectangle2->setAlign(TAlignLayout::Left);
    const auto section = [this](const char* name, QRgb fill, const char* imageName, const char* picture,
                                const char* labelName, const char* text, TImage*& image, TLabel*& caption) {
        TRectangle* r = rectangle(Rectangle2, name, fill);
        r->setHeight(100);
        r->setAlign(TAlignLayout::Top);
        image = make<TImage>(r, imageName);
        image->setHitTest(false);
        image->setHeight(64);
        image->setMargins({32, 8, 32, 0});
        image->setAlign(TAlignLayout::Top);
        image->setBitmap(assets::picture(QString::fromLatin1(picture), kPictureScale));
        caption = label(r, labelName, 16, kWhite, Qt::AlignHCenter);
        caption->setMargins({0, 0, 0, 8});
        caption->setAlign(TAlignLayout::Top);
        caption->setText(QString::fromLatin1(text));
        return r;
    };
    Rectangle9 = section("Rectangle9", kOpenSectionFill, "Image3", "status", "Label1", "Status", Image3, Label1);
    Rectangle14 = section("Rectangle14", kSidebarFill, "Image7", "ram", "Label8", "RAM", Image7, Label8);
    Rectangle11 = section("Rectangle11", kSidebarFill, "Image5", "registry", "Label3", "Registry", Image5, Label3);
    Rectangle10 = section("Rectangle10", kSidebarFill, "Image4", "drives", "Label2", "Drives", Image4, Label2);
    Rectangle12 = section("Rectangle12", kSidebarFill, "Image6", "gaming", "Label4", "Gaming", Image6, Label4);

    // Content panel: free controls that FormResize centres.
    Rectangle1 = rectangle(form, "Rectangle1", kOpenSectionFill);
    Rectangle1->setAlign(TAlignLayout::Client);
    Image1 = make<TImage>(Rectangle1, "Image1");
    Image1->setSize(200, 200);
    Label5 = label(Rectangle1, "Label5", 18, kLightGray, Qt::AlignHCenter);
    Label5->setWidth(500);
    Label5->setText(QStringLiteral("Examining..."));
    Label6 = label(Rectangle1, "Label6", 26, kYellow, Qt::AlignHCenter);
    Label6->setWidth(356);
    Glyph4 = make<TGlyph>(Rectangle1, "Glyph4");
    Glyph4->setSize(256, 256);
    Glyph4->setImages(&ImageList256);
    SkAnimatedImageComplete = make<TSkAnimatedImage>(Rectangle1, "SkAnimatedImageComplete", m_clock);
    SkAnimatedImageComplete->setBounds(8, 16, 256, 256);
    SkAnimatedImageComplete->setData(assets::completeLottie());
    SkAnimatedImageGauge = make<TSkAnimatedImage>(Rectangle1, "SkAnimatedImageGauge", m_clock);
    SkAnimatedImageGauge->setBounds(24, 32, 256, 256);
    SkAnimatedImageGauge->setData(assets::gaugeLottie());
}

// The sidebar from top to bottom.
const TAppForm::Section TAppForm::kSections[5] = {
    {"status", &TAppForm::Rectangle9, &TAppForm::StatusAcildi},
    {"ram", &TAppForm::Rectangle14, &TAppForm::RamAcildi},
    {"registry", &TAppForm::Rectangle11, &TAppForm::RegistryAcildi},
    {"harddrives", &TAppForm::Rectangle10, &TAppForm::DrivesAcildi},
    {"gaming", &TAppForm::Rectangle12, &TAppForm::GamingAcildi},
};

void TAppForm::createTimers()
{
    TimerStart.setEnabled(true);
    TimerStart.OnTimer = [this] { TimerStartTimer(); };
    TimerStatus.OnTimer = [this] { TimerStatusTimer(); };
    TimerRAM.OnTimer = [this] { TimerRAMTimer(); };
    TimerGaming.OnTimer = [this] { TimerGamingTimer(); };
    TimerRegistry.OnTimer = [this] { TimerRegistryTimer(); };
    TimerDrives.OnTimer = [this] { TimerDrivesTimer(); };
}

void TAppForm::connectTitleBar()
{
    Rectangle3->OnMouseDown = [this](int) { Rectangle3MouseDown(); };
    Image2->OnMouseDown = [this](int) { Image2MouseDown(); };
    Rectangle3->OnDblClick = [this] { Rectangle3DblClick(); };
    Image2->OnDblClick = [this] { Image2DblClick(); };
    TimerMaximize.OnTimer = [this] { TimerMaximizeTimer(); };
    Rectangle5->OnClick = [this] { Rectangle5Click(); };
    Rectangle5->OnMouseEnter = [this] { Rectangle5MouseEnter(); };
    Rectangle5->OnMouseLeave = [this] { Rectangle5MouseLeave(); };
    Rectangle4->OnClick = [this] { Rectangle4Click(); };
    Rectangle4->OnMouseEnter = [this] { Rectangle4MouseEnter(); };
    Rectangle4->OnMouseLeave = [this] { Rectangle4MouseLeave(); };
    Rectangle6->OnClick = [this] { Rectangle6Click(); };
    Rectangle6->OnMouseEnter = [this] { Rectangle6MouseEnter(); };
    Rectangle6->OnMouseLeave = [this] { Rectangle6MouseLeave(); };
    Rectangle13->OnClick = [this] { Rectangle13Click(); };
    OnActivate = [this] { FormActivate(); };
}

void TAppForm::Rectangle3MouseDown() { StartWindowDrag(); }
void TAppForm::Image2MouseDown() { StartWindowDrag(); }
void TAppForm::Rectangle3DblClick() { TimerMaximize.setEnabled(true); }
void TAppForm::Image2DblClick() { TimerMaximize.setEnabled(true); }

void TAppForm::TimerMaximizeTimer()
{
    TimerMaximize.setEnabled(false);
    // The button's picture, not the window state, says which way to go.
    if (Glyph2->ImageIndex() == 2 || Glyph2->ImageIndex() == 3) {
        setWindowState(TWindowState::wsMaximized);
        Glyph2->setImageIndex(6);
    } else {
        setWindowState(TWindowState::wsNormal);
        Glyph2->setImageIndex(2);
    }
}

void TAppForm::Rectangle5Click()
{
    if (TimerMaximize.OnTimer)
        TimerMaximize.OnTimer();
}

void TAppForm::Rectangle5MouseEnter() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 3 : 7); }
void TAppForm::Rectangle5MouseLeave() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 2 : 6); }
void TAppForm::Rectangle4Click() { setWindowState(TWindowState::wsMinimized); }
void TAppForm::Rectangle4MouseEnter() { Glyph1->setImageIndex(5); }
void TAppForm::Rectangle4MouseLeave() { Glyph1->setImageIndex(4); }
void TAppForm::Rectangle6Click() { Close(); }
void TAppForm::Rectangle6MouseEnter() { Glyph3->setImageIndex(1); }
void TAppForm::Rectangle6MouseLeave() { Glyph3->setImageIndex(0); }

QString TAppForm::aboutText() const
{
    return AppTitle + QLatin1Char(' ') + AppVersion + QStringLiteral("\r\r") + QStringLiteral(TIDYGLOW_MAKER_WEBSITE);
}

void TAppForm::Rectangle13Click()
{
    TDialogService::MessageDialog(aboutText(), TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK, this);
}

void TAppForm::FormActivate() { Glyph2->setImageIndex(WindowState() == TWindowState::wsNormal ? 2 : 6); }

void TAppForm::connectSidebar()
{
    Rectangle9->OnClick = [this] { Rectangle9Click(); };
    Rectangle14->OnClick = [this] { Rectangle14Click(); };
    Rectangle11->OnClick = [this] { Rectangle11Click(); };
    Rectangle10->OnClick = [this] { Rectangle10Click(); };
    Rectangle12->OnClick = [this] { Rectangle12Click(); };
    // Hover: the pointer colour on entering, also for the open section; on leaving, the colour
    // of the section's state.
    for (const Section& section : kSections) {
        TRectangle* r = this->*section.rectangle;
        const QString key = QString::fromLatin1(section.key);
        r->OnMouseEnter = [r] { r->setFillColor(kHoverFill); };
        r->OnMouseLeave = [this, r, key] { r->setFillColor(ActiveSection == key ? kOpenSectionFill : kSidebarFill); };
    }
}

void TAppForm::Rectangle9Click() { sectionClick(kSections[0]); }
void TAppForm::Rectangle14Click() { sectionClick(kSections[1]); }
void TAppForm::Rectangle11Click() { sectionClick(kSections[2]); }
void TAppForm::Rectangle10Click() { sectionClick(kSections[3]); }
void TAppForm::Rectangle12Click() { sectionClick(kSections[4]); }

void TAppForm::sectionClick(const Section& section)
{
    const QString key = QString::fromLatin1(section.key);
    if (ActiveSection == key)
        return;
    ActiveSection = key;
    (this->*section.rectangle)->setFillColor(kOpenSectionFill);
    for (TRectangle* r : {Rectangle9, Rectangle10, Rectangle11, Rectangle12, Rectangle14})
        if (r != this->*section.rectangle)
            r->setFillColor(kSidebarFill);
    (this->*section.open)();
}

void TAppForm::Sifirla()
{
    for (TTimer* timer : {&TimerStatus, &TimerRAM, &TimerDrives, &TimerRegistry, &TimerGaming})
        timer->setEnabled(false);
    TimerRegistry.setInterval(kStepInterval);
    TimerDrives.setInterval(kStepInterval);
    StepCounter = 0;
    Glyph4->setImageIndex(-1);
    SkAnimatedImageComplete->setVisible(false);
    SkAnimatedImageGauge->setVisible(false);
    Rectangle1->Repaint();
    Label6->setVisible(false);
    Label5->setVisible(true);
}

void TAppForm::openSection(const QString& firstText, const QString& gifFile, TTimer& timer)
{
    Sifirla();
    Image1->setVisible(true);
    Label5->setText(firstText);
    Label5->setWidth(500);
    GifAc(m_tempPath + gifFile);
    timer.setEnabled(true);
}

void TAppForm::StatusAcildi()
{
    openSection(QStringLiteral("Examining..."), QStringLiteral("STATUS.gif"), TimerStatus);
}

void TAppForm::RamAcildi()
{
    openSection(QStringLiteral("Examining physical memory..."), QStringLiteral("DOUBLE.gif"), TimerRAM);
}

void TAppForm::RegistryAcildi()
{
    openSection(QStringLiteral("Examining registry structure..."), QStringLiteral("GEAR.gif"), TimerRegistry);
}

void TAppForm::DrivesAcildi()
{
    openSection(QStringLiteral("Examining drives..."), QStringLiteral("DISK.gif"), TimerDrives);
}

void TAppForm::GamingAcildi()
{
    openSection(QStringLiteral("Examining gaming issues..."), QStringLiteral("GAMING.gif"), TimerGaming);
}

void TAppForm::GifAc(const QString& dosyaadi)
{
    if (!QFileInfo::exists(dosyaadi))
        return;
    GifPlayer->LoadFromFile(dosyaadi);
    GifPlayer->Play();
}

void TAppForm::SesCal(const QString& dosya)
{
    if (m_services.playSound)
        m_services.playSound(m_tempPath + dosya);
}

void TAppForm::placeVerdict(TSkAnimatedImage& animation)
{
    animation.setX((Rectangle1->Width() - animation.Width()) / 2);
    animation.setY((Rectangle1->Height() - animation.Height()) / 2.5f);
    Label6->setY(animation.Y() + animation.Height() + 16);
    Label6->setX(animation.X() - 50);
}

void TAppForm::ShowRepairResult(TTimer& timer, const QString& verdict)
{
    Label6->setText(verdict);
    Label5->setText(QString());
    Label5->setVisible(false);
    Label6->setVisible(true);
    Label6->setFontColor(kGreen);
    placeVerdict(*SkAnimatedImageComplete);
    SkAnimatedImageComplete->setVisible(true);
    SkAnimatedImageComplete->Start();
    StepCounter = 0;
    timer.setInterval(kStepInterval);
    GifPlayer->stop();
    Image1->setVisible(false);
    SesCal(QStringLiteral("FIXED.wav"));
}

void TAppForm::TimerStatusTimer()
{
    static const char* const kTexts[] = {"Examining connected hard drives...", "Examining registry entries...",
                                         "Examining gaming performance...", "Calculating results..."};
    if (StepCounter < 9) {
        Label5->setText(StepCounter < 4 ? QString::fromLatin1(kTexts[StepCounter])
                                        : QStringLiteral("Generating status report..."));
        if (StepCounter == 4)
            GifAc(m_tempPath + QStringLiteral("PIE.gif"));
        ++StepCounter;
        return;
    }
    TimerStatus.setEnabled(false);
    GifPlayer->stop();
    Image1->setVisible(false);
    Label5->setText(QString());
    StepCounter = 0;
    Rectangle2->setVisible(true);
    FormResize();
    const std::int32_t IssueTotal = RamIssues + DriveIssues + RegistryIssues + GamingIssues;
    const bool found = IssueTotal != 0;
    Label6->setVisible(true);
    Label6->setFontColor(found ? kYellow : kGreen);
    if (!found)
        Label6->setText(QStringLiteral("No issues found! You can close the program with peace of mind, for now."));
    else if (IssueTotal == 1)
        Label6->setText(QStringLiteral("We found 1 issue!"));
    else
        Label6->setText(QStringLiteral("We found %1 issues!").arg(IssueTotal));
    placeVerdict(*SkAnimatedImageGauge);
    // Each threshold passed moves the needle further; the last one passed wins. With no issues
    // the gauge rests at its first frame.
    double stop = 0;
    for (const auto& [above, progress] : {std::pair{0, 0.15}, {5, 0.2}, {10, 0.25}, {15, 0.3}, {20, 0.4}})
        if (IssueTotal > above)
            stop = progress;
    SkAnimatedImageGauge->setStopProgress(stop);
    SkAnimatedImageGauge->setVisible(true);
    SkAnimatedImageGauge->Start();
    SesCal(found ? QStringLiteral("FOUND.wav") : QStringLiteral("COMPLETE.wav"));
}

void TAppForm::TimerRAMTimer()
{
    static const char* const kTexts[] = {"Examining available memory...", "Compressing buffer and swap...",
                                         "Freeing up cache memory...", "Cleaning up memory...",
                                         "Cleaning up memory..."};
    if (StepCounter < 5) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        ++StepCounter;
        return;
    }
    TimerRAM.setEnabled(false);
    RamIssues = 0;
    ShowRepairResult(TimerRAM, QStringLiteral("Unused RAM has been cleared"));
}

void TAppForm::TimerGamingTimer()
{
    static const char* const kTexts[] = {
        "Examining display drivers...", "Examining OpenGL issues...", "Examining DirectX issues...",
        "Examining Vulkan issues...", "Calculating FPS...", "Fixing problems...", "Increasing FPS...",
        "Optimizing gaming environment...", "Checking improvements...", "Generating gaming report..."};
    if (StepCounter < 10) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        ++StepCounter;
        return;
    }
    TimerGaming.setEnabled(false);
    ShowRepairResult(TimerGaming, settleRepair(GamingFixed, GamingIssues, "All gaming issues have been fixed",
                                               "No gaming issues found"));
}

bool TAppForm::showListEntry(const TStringList& list, const QString& prefix)
{
    // The count is read afresh at every tick: a collector may deliver during the run.
    const auto n = static_cast<std::size_t>(StepCounter);
    if (StepCounter >= 0 && n < list.count() && StepCounter < 1000) {
        // Names are shown as the system gives them; bytes that are not UTF-8 are replaced for
        // display only.
        Label5->setText(prefix + QString::fromUtf8(list[n].data(), static_cast<qsizetype>(list[n].size())));
        ++StepCounter;
        return true;
    }
    return false;
}

void TAppForm::TimerRegistryTimer()
{
    static const char* const kTexts[] = {"Examining registry integrity...", "Examining HKEY_CLASSES_ROOT...",
                                         "Examining HKEY_CURRENT_USER...", "Examining HKEY_LOCAL_MACHINE...",
                                         "Examining HKEY_USERS...", "Examining HKEY_CURRENT_CONFIG..."};
    if (StepCounter < 6) {
        Label5->setText(QString::fromLatin1(kTexts[StepCounter]));
        if (StepCounter == 5)
            TimerRegistry.setInterval(10);
        ++StepCounter;
        return;
    }
    if (showListEntry(RegAnahtarlar, QStringLiteral("Examining key ")))
        return;
    TimerRegistry.setEnabled(false);
    ShowRepairResult(TimerRegistry, settleRepair(RegistryFixed, RegistryIssues, "All registry issues have been fixed",
                                                 "No registry issues found"));
}

void TAppForm::TimerDrivesTimer()
{
    static const char* const kTexts[] = {"Examining connected drives...", "Examining logical drives...",
                                         "Examining integrity..."};
    if (StepCounter < 3 || StepCounter == 4) {
        Label5->setText(StepCounter == 4 ? QStringLiteral("Examining bad sectors...")
                                         : QString::fromLatin1(kTexts[StepCounter]));
        if (StepCounter == 4)
            TimerDrives.setInterval(10);
        ++StepCounter;
        return;
    }
    // Step 3 and every step from 5 on show a folder path.
    if (showListEntry(Klasorler, QStringLiteral("Examining directory ")))
        return;
    TimerDrives.setEnabled(false);
    ShowRepairResult(TimerDrives, settleRepair(DrivesFixed, DriveIssues, "All drive issues have been fixed",
                                               "No drive issues found"));
}

void TAppForm::FormCreate()
{
    const std::string program = platform::ownExecutablePath();
    TEXEVersionData version;
    ReadVersionData(program, version);
    AppCompany = QString::fromStdString(version.CompanyName);
    AppProduct = QString::fromStdString(version.ProductName);
    AppVersion = QString::fromStdString(FormatAppVersion(FileVersionMS(program)));
    AppTitle = AppCompany + QStringLiteral(" - ") + AppProduct;
    setCaption(AppTitle);

    const platform::TempFolder folder = platform::userTempFolder();
    m_tempPath = QString::fromStdString(folder.path);
    for (const auto& [name, extension] : {std::pair{"DISK", "gif"}, {"DOUBLE", "gif"}, {"GAMING", "gif"},
                                          {"PIE", "gif"}, {"GEAR", "gif"}, {"STATUS", "gif"},
                                          {"FOUND", "wav"}, {"FIXED", "wav"}, {"COMPLETE", "wav"}})
        assets::extractResource(QString::fromLatin1(name), QString::fromLatin1(extension));

    Klasorler = TStringList();
    RegAnahtarlar = TStringList();

    RamIssues = 1;
    DriveIssues = m_services.random(10) + 5;
    RegistryIssues = m_services.random(10) + 5;
    GamingIssues = m_services.random(3) + 3;
    Label6->setVisible(false);
    Rectangle2->setVisible(false);
    GifPlayer = std::make_unique<TGifPlayer>(m_clock);
    GifPlayer->setImage(Image1);
    StatusAcildi();
}

void TAppForm::FormResize()
{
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
