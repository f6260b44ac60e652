/*
 * Keeps plain text placed by an alignment. Arrange applies the horizontal part to every block and
 * gives vertical centring through a top margin on the root frame. It runs after text changes,
 * alignment changes and resizes.
 */
#include "controls/TImMemo.h"

#include "controls/Theme.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace controls {

TImMemo::TImMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, theme::text);
    setPalette(pal);
    document()->setDocumentMargin(2);
    connect(document(), &QTextDocument::contentsChanged, this, &TImMemo::Arrange);
}

void TImMemo::SetText(const QString& text)
{
    setPlainText(text);
    Arrange();
}

void TImMemo::SetTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    Arrange();
}

void TImMemo::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    Arrange();
}

void TImMemo::Arrange()
{
    // Changing block and frame formats emits contentsChanged, which calls Arrange again. The flag
    // stops that recursion.
    if (m_arranging)
        return;
    m_arranging = true;
    QTextDocument* doc = document();

    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
    all.mergeBlockFormat(block);

    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    // Cleared first so the old centring margin is not counted in the measured height.
    frame.setTopMargin(0);
    doc->rootFrame()->setFrameFormat(frame);
    if (m_alignment & Qt::AlignVCenter) {
        doc->setTextWidth(viewport()->width());
        // The height is measured at the viewport width. A 100 px view with 40 px of text gets a 30
        // px top margin; text taller than the view leaves the margin at 0 and scrolls.
        const qreal spare = viewport()->height() - doc->size().height();
        if (spare > 0) {
            frame.setTopMargin(spare / 2);
            doc->rootFrame()->setFrameFormat(frame);
        }
    }
    m_arranging = false;
}

} // namespace controls
