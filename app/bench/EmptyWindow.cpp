// The yardstick of the start-up benchmark: an empty 640 by 476 window, the main window's size,
// built with the same compiler, flags and Qt as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(640, 476);
    window.show();
    return QApplication::exec();
}
