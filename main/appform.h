#pragma once
// The program's one window: its control tree and layout, start-up, and the examinations.
#include "toolkit/animatedimage.h"
#include "toolkit/form.h"
#include "toolkit/gifplayer.h"
#include "toolkit/glyph.h"
#include "toolkit/image.h"
#include "toolkit/imagelist.h"
#include "toolkit/label.h"
#include "toolkit/rectangle.h"
#include "platform/stringlist.h"
#include "toolkit/timer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tidyglow {

using namespace toolkit;

// What the window asks of the world outside it; tests put recorders here.
class DeliveryGate;

// Receives a collector's finished list, on the collector's thread.
using ListHandOver = std::function<void(TStringList&&)>;

struct AppFormServices {
    // Plays a WAV file in the background, cutting off the one still playing.
    std::function<void(const QString& path)> playSound;
    // Starts the folder collector, then the registry key collector, each handing its finished
    // list to the given function (first tick of TimerStart).
    std::function<void(ListHandOver folders, ListHandOver keys)> startCollectors;
    // Draws a uniform random integer in 0 ... n - 1.
    std::function<int(int n)> random;

    // The real ones: the system's sound, the collectors' threads, a generator seeded per process.
    static AppFormServices system();
};

class TAppForm : public TForm {
    Q_OBJECT
public:
    // Builds the window with its design values, then runs FormCreate and FormResize. A failing
    // start-up step throws; the window is then never shown.
    TAppForm(Clock& clock, AppFormServices services);
    ~TAppForm() override;

    // Title bar
    TRectangle* Rectangle3;
    TImage* Image2;
    TRectangle* Rectangle7;
    TRectangle* Rectangle8;
    TRectangle* Rectangle6;
    TGlyph* Glyph3;
    TRectangle* Rectangle5;
    TGlyph* Glyph2;
    TRectangle* Rectangle4;
    TGlyph* Glyph1;
    TRectangle* Rectangle13;
    TGlyph* Glyph5;
    TLabel* Label7;
    // Sidebar
    TRectangle* Rectangle2;
    TRectangle* Rectangle9;
    TImage* Image3;
    TLabel* Label1;
    TRectangle* Rectangle14;
    TImage* Image7;
    TLabel* Label8;
    TRectangle* Rectangle11;
    TImage* Image5;
    TLabel* Label3;
    TRectangle* Rectangle10;
    TImage* Image4;
    TLabel* Label2;
    TRectangle* Rectangle12;
    TImage* Image6;
    TLabel* Label4;
    // Content panel
    TRectangle* Rectangle1;
    TImage* Image1;
    TLabel* Label5;
    TLabel* Label6;
    TGlyph* Glyph4;
    TSkAnimatedImage* SkAnimatedImageComplete;
    TSkAnimatedImage* SkAnimatedImageGauge;

    // Folder paths and registry key names, filled once by the collectors.
    TStringList Klasorler;
    TStringList RegAnahtarlar;

    TImageList ImageList24;
    TImageList ImageList256;

    TTimer TimerStatus;
    TTimer TimerRegistry;
    TTimer TimerDrives;
    TTimer TimerGaming;
    TTimer TimerStart;
    TTimer TimerRAM;
    TTimer TimerMaximize;

    // The program's names, from its own version block.
    QString AppCompany;
    QString AppProduct;
    QString AppVersion;
    QString AppTitle;

    // Examination state, used on the user-interface thread only.
    QString ActiveSection = QStringLiteral("status");
    std::int32_t StepCounter = 0;
    std::int32_t RamIssues = 0;
    std::int32_t DriveIssues = 0;
    std::int32_t RegistryIssues = 0;
    std::int32_t GamingIssues = 0;
    bool DrivesFixed = false;
    bool RegistryFixed = false;
    bool GamingFixed = false;

    void FormCreate();
    void FormResize();
    void TimerStartTimer();

    // Sections
    void Sifirla();
    void StatusAcildi();
    void RamAcildi();
    void RegistryAcildi();
    void DrivesAcildi();
    void GamingAcildi();
    void GifAc(const QString& dosyaadi);
    void SesCal(const QString& dosya);
    void ShowRepairResult(TTimer& timer, const QString& verdict);

    // Title bar
    void Rectangle3MouseDown();
    void Image2MouseDown();
    void Rectangle3DblClick();
    void Image2DblClick();
    void TimerMaximizeTimer();
    void Rectangle5Click();
    void Rectangle5MouseEnter();
    void Rectangle5MouseLeave();
    void Rectangle4Click();
    void Rectangle4MouseEnter();
    void Rectangle4MouseLeave();
    void Rectangle6Click();
    void Rectangle6MouseEnter();
    void Rectangle6MouseLeave();
    void Rectangle13Click();
    void FormActivate();
    // The About box's text: title, version, two carriage returns, the maker's web address.
    QString aboutText() const;

    // Sidebar
    void Rectangle9Click();
    void Rectangle14Click();
    void Rectangle11Click();
    void Rectangle10Click();
    void Rectangle12Click();

    // Examination scripts
    void TimerStatusTimer();
    void TimerRAMTimer();
    void TimerGamingTimer();
    void TimerRegistryTimer();
    void TimerDrivesTimer();

    // The temporary folder path the media files are written to and played from.
    const QString& TempPath() const { return m_tempPath; }

private:
    struct Section {
        const char* key;
        TRectangle* TAppForm::*rectangle;
        void (TAppForm::*open)();
    };
    static const Section kSections[5];

    void createControls();
    void createTimers();
    void connectTitleBar();
    void connectSidebar();
    // One tick of the list phase of a repair: the entry at StepCounter, or the finish.
    bool showListEntry(const TStringList& list, const QString& prefix);
    void sectionClick(const Section& section);
    void openSection(const QString& firstText, const QString& gifFile, TTimer& timer);
    // Places an animation and the verdict line under it in the content panel.
    void placeVerdict(TSkAnimatedImage& animation);

    Clock& m_clock;
    AppFormServices m_services;
    QString m_tempPath;
    std::shared_ptr<DeliveryGate> m_gate;

public:
    // Declared after the controls' tree (the base class), so it goes before the image it plays in.
    std::unique_ptr<TGifPlayer> GifPlayer;
};

} // namespace tidyglow
