#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

class QWidget;

// The skin manager: owns the images of the loaded skin set, found by key (window prefix, dot,
// control name, e.g. "MAIN.CALLBUTTON") in <imageRoot>/skin<N>/KEY.png, and puts them on controls.
// Keys match without regard to case. Image lists are KEY.0.png, KEY.1.png, ...
class FaceManager {
public:
    // imageRoot defaults to resource/image of the application directory.
    explicit FaceManager(QString imageRoot = {});

    // Remembers the display mode; every mode is accepted.
    bool SetMode(int mode);
    int Mode() const { return m_mode; }

    // Loads skin set n; true when its folder exists and was read. On failure the images loaded
    // before stay in use. An image is read from its file when it is first asked for, so a start
    // that shows only the splash reads only the splash's images.
    bool LoadSkin(int n);

    // Puts the image of key on control: a QLabel shows it, a button shows it as its icon, any
    // other widget paints it as its background. An unknown key (or a null control) leaves the
    // control's own look and returns false.
    bool ApplyImage(QWidget* control, const QString& key) const;

    // The image of key; a null pixmap when the skin has none.
    QPixmap Image(const QString& key) const;
    // KEY.0, KEY.1, ... up to the first index the skin lacks.
    QList<QPixmap> ImageList(const QString& key) const;

    // Drops every loaded image.
    void Release();

private:
    QString m_imageRoot;
    int m_mode = 0;
    QHash<QString, QString> m_files; // the image files of the loaded set, by upper-case key
    mutable QHash<QString, QPixmap> m_images; // the images read so far, by upper-case key
};

// The process-wide skin manager; nullptr until the program sets one (not owned).
FaceManager* faceManager();
void setFaceManager(FaceManager* manager);
