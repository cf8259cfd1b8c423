#pragma once
// The program's one window: its control tree and layout, start-up, the title bar, the sidebar and
// the five examinations.
//
// The window's controls and routines keep their design names. What each one is on screen:
//
//   Title bar
//     Rectangle3     the title bar (drag and double-click surface)
//     Image2         the program's icon at its left
//     Label7         the title text "ZANDRIX - Tidyglow"
//     Rectangle7     holder of the button strip (its bands above and below the buttons are dead)
//     Rectangle8     the strip of the four buttons
//     Rectangle13    the About button         Glyph5  its "i" picture
//     Rectangle4     the Minimise button      Glyph1  its picture
//     Rectangle5     the Maximise/Restore button   Glyph2  its picture, which also says which
//                    way the next toggle goes
//     Rectangle6     the Close button         Glyph3  its picture
//     TimerMaximize  toggles maximise/restore 100 ms after a double-click
//
//   Sidebar (hidden until the first Status verdict)
//     Rectangle2     the sidebar
//     Rectangle9     the Status entry     Image3 its pictogram   Label1 its caption
//     Rectangle14    the RAM entry        Image7                 Label8
//     Rectangle11    the Registry entry   Image5                 Label3
//     Rectangle10    the Drives entry     Image4                 Label2
//     Rectangle12    the Gaming entry     Image6                 Label4
//
//   Content panel
//     Rectangle1     the panel right of the sidebar
//     Image1         the GIF area, played by GifPlayer
//     Label5         the step line under the GIF
//     Label6         the verdict line
//     Glyph4         an empty picture box the verdict line is placed under at start-up
//     SkAnimatedImageGauge     the gauge of the Status verdict
//     SkAnimatedImageComplete  the check mark of a repair's verdict
//
//   Routines and state
//     FormCreate     start-up: names, media files, tallies, the Status examination
//     FormResize     centres the content panel's pictures and lines
//     Sifirla        reset: stops every examination before a section opens
//     StatusAcildi, RamAcildi, RegistryAcildi, DrivesAcildi, GamingAcildi
//                    open a section and start its examination ("Acildi": opened)
//     GifAc          open a GIF file in the GIF area      SesCal  play a sound file
//     ShowRepairResult   a repair's green verdict
//     Timer<Section>Timer   one step of that section's examination, every 500 ms (10 ms while
//                    Registry and Drives flash names)
//     StepCounter    the step of the running examination, also the index into the name lists
//     Klasorler      folder paths for Drives      RegAnahtarlar  settings key names for Registry
//     RamIssues, DriveIssues, RegistryIssues, GamingIssues   the four issue tallies
//     DrivesFixed, RegistryFixed, GamingFixed   a repair has finished once
//     ActiveSection  the open section: "status", "ram", "registry", "harddrives" or "gaming"
//
// Keyboard and screen reader: Tab visits the five sidebar entries, then the four title-bar
// buttons; Return and space press the focused one as a click does. Screen readers see the
// buttons as push buttons, the sidebar as page tabs, and the step and verdict lines as text.
//
// Where the code lives: appform.cpp (construction and start-up), controls.cpp (the control tree
// and its design values), titlebar.cpp, sidebar.cpp, verdict.cpp, and one file per examination:
// status.cpp, ram.cpp, gaming.cpp, registry.cpp, drives.cpp.
#include "toolkit/animatedimage.h"
#include "toolkit/form.h"
#include "toolkit/gifplayer.h"
#include "toolkit/glyph.h"
#include "toolkit/image.h"
#include "toolkit/imagelist.h"
#include "toolkit/label.h"
#include "toolkit/messagedialog.h"
#include "toolkit/rectangle.h"
#include "platform/stringlist.h"
#include "toolkit/timer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace assets {
class MediaFiles;
}

namespace tidyglow {

using namespace toolkit;

class DeliveryGate;

// Receives a collector's finished list, on the collector's thread.
using ListHandOver = std::function<void(TStringList&&)>;

// What the window reads and writes on the disk before it shows: its names, from the program's
// own version block, and the nine media files, written to the user's temporary folder.
struct StartUpFiles {
    QString company;
    QString product;
    QString version;
    QString tempPath; // the folder the media go to, with its trailing separator
    // The media files, staged where no reader sees them until publish() (assets::MediaFiles).
    std::shared_ptr<assets::MediaFiles> media;
    // The first frame of the animation the window opens on, decoded while the files are staged;
    // the window's GIF player takes it when it loads that file.
    std::shared_ptr<TGifPlayer::ReadAhead> firstGif;

    // Reads the names and stages the files; an unreadable version block throws.
    static StartUpFiles stage();
    // Puts the staged files in place in their order; the first file that cannot be written
    // throws (assets::AssetError) and the later ones are not written.
    void publish() const;
    // Both.
    static StartUpFiles make();
};

// What the window asks of the world outside it; tests put recorders here.
struct AppFormServices {
    // Plays a WAV file in the background, cutting off the one still playing.
    std::function<void(const QString& path)> playSound;
    // Starts the folder collector, then the registry key collector, each handing its finished
    // list to the given function (first tick of TimerStart).
    std::function<void(ListHandOver folders, ListHandOver keys)> startCollectors;
    // Draws a uniform random integer in 0 ... n - 1.
    std::function<int(int n)> random;
    // Gives the start-up files in place (StartUpFiles::make), throwing as it does; left empty,
    // the window makes them itself.
    std::function<StartUpFiles()> startUpFiles;
    // Shows a message box over the window and waits until it is dismissed (the About box).
    std::function<void(const TDialogService::Request&, QWidget* window)> showMessage;

    // The real ones: the system's sound, the collectors' threads, a generator seeded per process,
    // the toolkit's message box, and the start-up files, which it starts staging at once on a
    // thread of their own. The program calls it before its application object connects to the
    // display, so that the files are written meanwhile; the window waits for them, or for their
    // error, and puts them in place. A program that cannot open its display ends before that and
    // leaves no file. The staging thread makes Qt objects (it reads with QFile), so the calling
    // thread must already be Qt's main thread: claimed by an application object made before, or
    // as app/main.cpp claims it.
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

    // Start-up (appform.cpp)
    void FormCreate();
    void FormResize();
    void TimerStartTimer();

    // Title bar (titlebar.cpp)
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
    // Whether the Maximise/Restore button maximises next (its picture shows the maximise sign).
    bool maximiseNext() const;

    // Sidebar and sections (sidebar.cpp)
    void Rectangle9Click();
    void Rectangle14Click();
    void Rectangle11Click();
    void Rectangle10Click();
    void Rectangle12Click();
    void Sifirla();
    void StatusAcildi();
    void RamAcildi();
    void RegistryAcildi();
    void DrivesAcildi();
    void GamingAcildi();
    void GifAc(const QString& dosyaadi);
    void SesCal(const QString& dosya);

    // A repair's verdict (verdict.cpp)
    void ShowRepairResult(TTimer& timer, const QString& verdict);

    // The examinations, one step per tick (status.cpp, ram.cpp, gaming.cpp, registry.cpp, drives.cpp)
    void TimerStatusTimer();
    void TimerRAMTimer();
    void TimerGamingTimer();
    void TimerRegistryTimer();
    void TimerDrivesTimer();

    // The temporary folder path the media files are written to and played from.
    const QString& TempPath() const { return m_tempPath; }

    // The five sections, top to bottom of the sidebar. Everything that goes by section reads
    // this one table: the sidebar's construction, its clicks, hover and keyboard, the reset,
    // the opening routines, what is made ready after the first frame, and the tests' fixture.
    enum class SectionId { Status, RAM, Registry, Drives, Gaming };
    struct Section {
        SectionId id;
        const char* key; // ActiveSection's value while it is open
        // The entry in the sidebar: its rectangle, pictogram and caption, their design names,
        // the pictogram's picture and the caption's text.
        TRectangle* TAppForm::*rectangle;
        const char* rectangleName;
        TImage* TAppForm::*pictogram;
        const char* pictogramName;
        const char* picture;
        TLabel* TAppForm::*caption;
        const char* captionName;
        const char* captionText;
        // The examination: its first line, its GIF, its timer and that timer's step.
        const char* firstText;
        const char* gifFile;
        TTimer TAppForm::*timer;
        void (TAppForm::*tick)();
        // The routine that opens it, and the entry's click handler.
        void (TAppForm::*open)();
        void (TAppForm::*click)();
    };
    static const Section kSections[5];
    static const Section& section(SectionId id) { return kSections[static_cast<int>(id)]; }

private:
    // Where the sidebar entries and the title-bar buttons stand in the keyboard's Tab order.
    static constexpr int kSidebarTabOrder = 0;
    static constexpr int kTitleBarTabOrder = 10;

    void createControls();
    void createTitleBar();
    void createSidebar();
    void createContentPanel();
    void connectTimers();
    void connectTitleBar();
    void connectSidebar();
    void sectionClick(const Section& section);
    void openSection(const Section& section);
    // Places an animation and the verdict line under it in the content panel.
    void placeVerdict(TSkAnimatedImage& animation);
    // The first finished run of a repair sets its flag, zeroes its tally and returns the verdict
    // that it fixed the issues; every later run returns the verdict that it found none.
    static QString settleRepair(bool& fixed, std::int32_t& tally, const char* firstVerdict, const char* laterVerdict);
    // One tick of the list phase of a repair: shows the entry at StepCounter and steps on, or
    // returns false when the list (or its first 1000 entries) is done.
    bool showListEntry(const TStringList& list, const QString& prefix);

    // Watches for the window's first paint. What waited for it runs, and then `settled`, once
    // the window system has had the time to put that frame on the screen: started at once, that
    // work would take the processor from the window system (and a compositor) while they show
    // the window, which on two cores put the window on the screen some 5 ms later.
    class FirstPaint : public QObject {
    public:
        FirstPaint(Clock& clock, std::function<void()> settled);
        bool eventFilter(QObject* watched, QEvent* event) override;
        // Runs `work` now; while the window is shown and its first frame has not settled yet,
        // it runs once that frame has.
        void afterFirstFrame(const QWidget& window, std::function<void()> work);

    private:
        bool m_settled = false;
        std::function<void()> m_held;
        std::function<void()> m_onSettled;
        ClockTimer m_settle;
    };
    void prepareUnseen();

    Clock& m_clock;
    AppFormServices m_services;
    FirstPaint m_firstPaint;
    QString m_tempPath;
    std::shared_ptr<DeliveryGate> m_gate;

public:
    // Declared after the controls' tree (the base class), so it goes before the image it plays in.
    std::unique_ptr<TGifPlayer> GifPlayer;
};

} // namespace tidyglow
