#pragma once

#include <QObject>
#include <QStringList>

// Something that learns which application has come to the front: the X11
// root window's _NET_ACTIVE_WINDOW, or a desktop helper calling over D-Bus.
class ActiveWindowSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins to listen. False, with the reason in `error`, where this source
    // cannot work (no X server, no session bus).
    virtual bool start(QString *error) = 0;
    virtual QString name() const = 0;
    // The names of the application in front now (window instance and class, or
    // an app id); empty when unknown.
    virtual QStringList current() = 0;

signals:
    // Another window came to the front; `names` as current() gives them.
    void activated(const QStringList &names);
};
