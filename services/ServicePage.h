#pragma once

class QWidget;

namespace controls {
class TImPanel;
}

// The look the service pages share: the window colour behind, and a white column on the left,
// named LeftImage, for the page's lists and buttons. Returns that column.
controls::TImPanel* SetUpServicePage(QWidget* page);
