// The sidebar and the sections: clicks and hover on the entries, the reset before a section
// opens, the five opening routines, and playing a GIF or a sound from the temporary folder. The
// entries are also the first tab stops, and a list of page tabs for screen readers.
#include "main/appform.h"

#include "main/design.h"

#include <QFileInfo>

namespace tidyglow {

using namespace design;

constexpr TAppForm::Section TAppForm::kSections[5] = {
    {SectionId::Status, "status", &TAppForm::Rectangle9, "Rectangle9", &TAppForm::Image3, "Image3", "status",
     &TAppForm::Label1, "Label1", "Status", "Examining...", "STATUS.gif", &TAppForm::TimerStatus,
     &TAppForm::TimerStatusTimer, &TAppForm::StatusAcildi, &TAppForm::Rectangle9Click},
    {SectionId::RAM, "ram", &TAppForm::Rectangle14, "Rectangle14", &TAppForm::Image7, "Image7", "ram",
     &TAppForm::Label8, "Label8", "RAM", "Examining physical memory...", "DOUBLE.gif", &TAppForm::TimerRAM,
     &TAppForm::TimerRAMTimer, &TAppForm::RamAcildi, &TAppForm::Rectangle14Click},
    {SectionId::Registry, "registry", &TAppForm::Rectangle11, "Rectangle11", &TAppForm::Image5, "Image5", "registry",
     &TAppForm::Label3, "Label3", "Registry", "Examining registry structure...", "GEAR.gif", &TAppForm::TimerRegistry,
     &TAppForm::TimerRegistryTimer, &TAppForm::RegistryAcildi, &TAppForm::Rectangle11Click},
    {SectionId::Drives, "harddrives", &TAppForm::Rectangle10, "Rectangle10", &TAppForm::Image4, "Image4", "drives",
     &TAppForm::Label2, "Label2", "Drives", "Examining drives...", "DISK.gif", &TAppForm::TimerDrives,
     &TAppForm::TimerDrivesTimer, &TAppForm::DrivesAcildi, &TAppForm::Rectangle10Click},
    {SectionId::Gaming, "gaming", &TAppForm::Rectangle12, "Rectangle12", &TAppForm::Image6, "Image6", "gaming",
     &TAppForm::Label4, "Label4", "Gaming", "Examining gaming issues...", "GAMING.gif", &TAppForm::TimerGaming,
     &TAppForm::TimerGamingTimer, &TAppForm::GamingAcildi, &TAppForm::Rectangle12Click},
};

// section() finds a row by its place.
static_assert([] {
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(TAppForm::kSections[i].id) != i)
            return false;
    return true;
}());

void TAppForm::connectSidebar()
{
    // Click; hover: the pointer colour on entering, also for the open section; on leaving, the
    // colour of the section's state.
    for (const Section& section : kSections) {
        TRectangle* r = this->*section.rectangle;
        const QString key = QString::fromLatin1(section.key);
        r->OnClick = [this, click = section.click] { (this->*click)(); };
        r->OnMouseEnter = [r] { r->setFillColor(kHoverFill); };
        r->OnMouseLeave = [this, r, key] { r->setFillColor(ActiveSection == key ? kOpenSectionFill : kSidebarFill); };
    }

    // Keyboard and screen reader: each entry a tab stop and a page tab named by its caption, the
    // open one selected; Up and Down move between them. While the sidebar is hidden, so are they.
    accessibility().describe(Rectangle2, {QAccessible::PageTabList, {}, {}});
    focus().addVerticalList(Rectangle2);
    int order = kSidebarTabOrder;
    for (const Section& section : kSections) {
        TRectangle* r = this->*section.rectangle;
        const QString key = QString::fromLatin1(section.key);
        r->setTabStop(true);
        r->setTabOrder(order++);
        accessibility().describe(r, {QAccessible::PageTab, {}, [this, key] { return ActiveSection == key; }});
    }
}

void TAppForm::Rectangle9Click() { sectionClick(section(SectionId::Status)); }
void TAppForm::Rectangle14Click() { sectionClick(section(SectionId::RAM)); }
void TAppForm::Rectangle11Click() { sectionClick(section(SectionId::Registry)); }
void TAppForm::Rectangle10Click() { sectionClick(section(SectionId::Drives)); }
void TAppForm::Rectangle12Click() { sectionClick(section(SectionId::Gaming)); }

// Opening the open section again does nothing; any other lights its entry, darkens the rest
// and starts its examination.
void TAppForm::sectionClick(const Section& section)
{
    const QString key = QString::fromLatin1(section.key);
    if (ActiveSection == key)
        return;
    ActiveSection = key;
    (this->*section.rectangle)->setFillColor(kOpenSectionFill);
    for (const Section& other : kSections)
        if (&other != &section)
            (this->*other.rectangle)->setFillColor(kSidebarFill);
    (this->*section.open)();
}

// Stops whatever examination runs and clears the verdict, so one runs at a time. The GIF goes
// on playing until the next section loads its own.
void TAppForm::Sifirla()
{
    for (const Section& section : kSections)
        (this->*section.timer).setEnabled(false);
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

void TAppForm::openSection(const Section& section)
{
    Sifirla();
    Image1->setVisible(true);
    Label5->setText(QString::fromLatin1(section.firstText));
    Label5->setWidth(500);
    GifAc(m_tempPath + QString::fromLatin1(section.gifFile));
    (this->*section.timer).setEnabled(true);
}

void TAppForm::StatusAcildi() { openSection(section(SectionId::Status)); }
void TAppForm::RamAcildi() { openSection(section(SectionId::RAM)); }
void TAppForm::RegistryAcildi() { openSection(section(SectionId::Registry)); }
void TAppForm::DrivesAcildi() { openSection(section(SectionId::Drives)); }
void TAppForm::GamingAcildi() { openSection(section(SectionId::Gaming)); }

// A missing file is not played: whatever played before goes on, or stays frozen. Anything but a
// regular file (a FIFO, a device, a folder) counts as missing; a link counts as its target.
void TAppForm::GifAc(const QString& dosyaadi)
{
    if (!QFileInfo(dosyaadi).isFile())
        return;
    GifPlayer->LoadFromFile(dosyaadi);
    GifPlayer->Play();
}

void TAppForm::SesCal(const QString& dosya)
{
    if (m_services.playSound)
        m_services.playSound(m_tempPath + dosya);
}

} // namespace tidyglow
