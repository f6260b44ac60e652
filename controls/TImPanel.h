#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace controls {

class CaptionDrag;

// Owns a flat surface: the skin's image stretched over it when given, otherwise a fill with an
// optional outline and rounded corners, and an optional caption text at its left. As a caption
// bar it moves its window when dragged.
class TImPanel : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TImPanel")

public:
    explicit TImPanel(QWidget* parent = nullptr);

    void SetFill(const QColor& fill);
    void SetOutline(const QColor& outline);
    void SetCornerRadius(int radius);
    void SetCaption(const QString& caption);
    QString Caption() const { return m_caption; }
    void SetSkinImage(const QPixmap& image);
    bool HasSkin() const { return !m_skin.isNull(); }
    // Lets the user move the window by dragging this panel.
    void EnableCaptionDrag();
    const CaptionDrag* Drag() const { return m_drag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;
    int m_cornerRadius = 0;
    QString m_caption;
    QPixmap m_skin;
    CaptionDrag* m_drag = nullptr;
};

} // namespace controls
