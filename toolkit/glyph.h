#pragma once
#include "toolkit/control.h"

namespace toolkit {

class TImageList;

// Shows the picture of an image list chosen by index; index -1 shows nothing. A glyph takes no
// mouse events, so a press on it reaches the control beneath.
class TGlyph : public TControl {
public:
    TGlyph(TControl* parent, QString name);
    void setImages(const TImageList* images);
    int ImageIndex() const { return m_index; }
    void setImageIndex(int index);
    void prepare() const override;

protected:
    void paint(QPainter& painter) const override;

private:
    const TImageList* m_images = nullptr;
    int m_index = -1;
};

} // namespace toolkit
