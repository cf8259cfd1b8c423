// The sidebar and the sections: clicks and hover on the entries, the reset before a section
// opens, the five opening routines, and playing a GIF or a sound from the temporary folder. The
// entries are also the first tab stops, and a list of page tabs for screen readers.
#include "main/appform.h"

#include "main/design.h"

#include <QFileInfo>

namespace tidyglow {

using namespace design;

// The entries from top to bottom.
const TAppForm::Section TAppForm::kSections[5] = {
    {"status", &TAppForm::Rectangle9, &TAppForm::StatusAcildi},
    {"ram", &TAppForm::Rectangle14, &TAppForm::RamAcildi},
    {"registry", &TAppForm::Rectangle11, &TAppForm::RegistryAcildi},
    {"harddrives", &TAppForm::Rectangle10, &TAppForm::DrivesAcildi},
    {"gaming", &TAppForm::Rectangle12, &TAppForm::GamingAcildi},
};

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

void TAppForm::Rectangle9Click() { sectionClick(kSections[0]); }
void TAppForm::Rectangle14Click() { sectionClick(kSections[1]); }
void TAppForm::Rectangle11Click() { sectionClick(kSections[2]); }
void TAppForm::Rectangle10Click() { sectionClick(kSections[3]); }
void TAppForm::Rectangle12Click() { sectionClick(kSections[4]); }

// Opening the open section again does nothing; any other lights its entry, darkens the rest
// and starts its examination.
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

// Stops whatever examination runs and clears the verdict, so one runs at a time. The GIF goes
// on playing until the next section loads its own.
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

// A missing file is not played: whatever played before goes on, or stays frozen.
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

} // namespace tidyglow
