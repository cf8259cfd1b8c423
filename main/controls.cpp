// The window's control tree with its design values: sizes, colours, docking and pictures.
#include "main/appform.h"

#include "assets/assets.h"
#include "main/design.h"

namespace tidyglow {

using namespace design;

namespace {

// The window is drawn at whatever scale the screen has; pictures come at twice their size so
// that they stay sharp on high-density screens.
constexpr qreal kPictureScale = 2.0;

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

void setTextStyle(TLabel* l, float fontSize, QRgb color, Qt::Alignment align)
{
    l->setFontSize(fontSize);
    l->setFontColor(color);
    l->setHorzAlign(align);
}

TLabel* label(TControl* parent, const char* name, float fontSize, QRgb color, Qt::Alignment align)
{
    auto* l = make<TLabel>(parent, name);
    setTextStyle(l, fontSize, color, align);
    return l;
}

QImage picture(const char* name)
{
    return assets::picture(QString::fromLatin1(name), kPictureScale);
}

} // namespace

void TAppForm::createControls()
{
    // Docking takes the controls in the order they are made: the title bar first, then the
    // sidebar on the left, then the panel filling the rest.
    createTitleBar();
    createSidebar();
    createContentPanel();
}

void TAppForm::createTitleBar()
{
    // Icon, title text and the strip of four buttons at the right end.
    Rectangle3 = rectangle(&root(), "Rectangle3", kTitleBarFill, 0.9f);
    Rectangle3->setAlign(TAlignLayout::Top);
    Rectangle3->setHeight(32);
    Image2 = make<TImage>(Rectangle3, "Image2");
    Image2->setOpacity(0.9f);
    Image2->setWidth(32);
    Image2->setAlign(TAlignLayout::Left);
    // The title bar's pictures are decoded once the window has been asked to show (or when
    // first drawn), while the window system maps it.
    Image2->setBitmapSource([] { return picture("emblem"); });
    Rectangle7 = rectangle(Rectangle3, "Rectangle7", kTitleBarFill, 0.9f);
    Rectangle7->setWidth(96);
    Rectangle7->setAlign(TAlignLayout::Right);
    // Docked before its text is set: a label docked left takes its height from the bar, so
    // its text is not measured (its font is first needed to draw it).
    Label7 = make<TLabel>(Rectangle3, "Label7");
    Label7->setAlign(TAlignLayout::Left);
    setTextStyle(Label7, 20, kWhite, Qt::AlignLeft);
    Label7->setWidth(297);
    Label7->setMargins({5, 0, 0, 0});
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
    // By index: each button's picture at rest, then under the pointer; the About sign last.
    for (const char* name : {"close", "close-hover", "maximise", "maximise-hover", "minimise", "minimise-hover",
                             "restore", "restore-hover", "about"})
        ImageList24.add([name] { return picture(name); });
}

void TAppForm::createSidebar()
{
    // Five entries of a pictogram over a caption, each reacting as one: neither part takes the
    // mouse, so the entry gets every press and no enter or leave fires between its parts.
    // Hidden until the first verdict (FormCreate hides it as well). Hidden before its entries
    // are made, the captions are measured when it first shows, not before the first frame.
    Rectangle2 = rectangle(&root(), "Rectangle2", kSidebarFill);
    Rectangle2->setWidth(128);
    Rectangle2->setAlign(TAlignLayout::Left);
    Rectangle2->setVisible(false);
    for (const Section& section : kSections) {
        const bool open = ActiveSection == QLatin1String(section.key);
        TRectangle* r = rectangle(Rectangle2, section.rectangleName, open ? kOpenSectionFill : kSidebarFill);
        r->setHeight(100);
        r->setAlign(TAlignLayout::Top);
        TImage* image = make<TImage>(r, section.pictogramName);
        image->setHitTest(false);
        image->setHeight(64);
        image->setMargins({32, 8, 32, 0});
        image->setAlign(TAlignLayout::Top);
        // The sidebar is hidden until the first verdict: its pictograms are drawn from their
        // files when first needed, or once the window has first been painted.
        image->setBitmapSource([name = section.picture] { return picture(name); });
        TLabel* caption = label(r, section.captionName, 16, kWhite, Qt::AlignHCenter);
        caption->setMargins({0, 0, 0, 8});
        caption->setAlign(TAlignLayout::Top);
        caption->setText(QString::fromLatin1(section.captionText));
        this->*section.rectangle = r;
        this->*section.pictogram = image;
        this->*section.caption = caption;
    }
}

void TAppForm::createContentPanel()
{
    // Free controls that FormResize centres.
    Rectangle1 = rectangle(&root(), "Rectangle1", kOpenSectionFill);
    Rectangle1->setAlign(TAlignLayout::Client);
    Image1 = make<TImage>(Rectangle1, "Image1");
    Image1->setSize(200, 200);
    Label5 = label(Rectangle1, "Label5", 18, kLightGray, Qt::AlignHCenter);
    Label5->setWidth(500);
    Label5->setText(QStringLiteral("Examining..."));
    Label6 = label(Rectangle1, "Label6", 26, kYellow, Qt::AlignHCenter);
    Label6->setWidth(356);
    Label6->setBalancedLines(true);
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

void TAppForm::connectTimers()
{
    TimerStart.setEnabled(true);
    // The window comes up first. While the window system puts it on the screen, the collectors
    // would take the processor from that (the folder walk alone is some 10 ms), so a tick that
    // comes before the first frame is drawn is held until that frame has settled on the screen.
    // Their lists are first read by the Registry and Drives sections, after the first verdict.
    TimerStart.OnTimer = [this] {
        TimerStart.setEnabled(false);
        m_firstPaint.afterFirstFrame(*this, [this] { TimerStartTimer(); });
    };
    for (const Section& section : kSections)
        (this->*section.timer).OnTimer = [this, tick = section.tick] { (this->*tick)(); };
    TimerMaximize.OnTimer = [this] { TimerMaximizeTimer(); };
}

} // namespace tidyglow
