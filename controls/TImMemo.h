#pragma once

#include <QTextEdit>

namespace controls {

// Owns a read-only, borderless memo for messages: plain text placed by an alignment that also
// centres vertically while the text is shorter than the view; longer text scrolls.
class TImMemo : public QTextEdit {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TMemo")

public:
    explicit TImMemo(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    void SetTextAlignment(Qt::Alignment alignment);
    Qt::Alignment TextAlignment() const { return m_alignment; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_arranging = false;
};

} // namespace controls
