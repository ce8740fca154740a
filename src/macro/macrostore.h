#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QSettings;

class QWidget;

// The dialogs the macro slots show. The store itself needs none and this base
// shows nothing (no file chosen, warnings only logged); the view installs the
// real dialogs, tests install their own so that nothing ever blocks.
class MacroDialogs
{
public:
    virtual ~MacroDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
};

// The macro files: one INI file "<name>.bin" per macro in one folder. Nothing is
// kept in memory; the folder is the state. A name that is empty, "." or "..",
// holds a path separator or a control character, or would lead out of the
// folder is refused and treated like a missing file.
class MacroStore : public QObject
{
    Q_OBJECT
public:
    explicit MacroStore(const QString &folder, QObject *parent = nullptr);

    QString folder() const { return dir; }

    // Path of the macro's file, or an empty string for a refused name.
    QString pathOf(const QString &name) const;
    static bool isSafeName(const QString &name);
    static QString defaultName(int number);

    bool exists(const QString &name) const;

    // File names ("x.bin") of the folder's macros, sorted ignoring case.
    QStringList names() const;
    // Creates an empty macro under the first free default name; "" on failure.
    QString create();
    bool remove(const QString &name);
    // Fails, touching neither file, when the target exists or a name is refused.
    bool rename(const QString &oldName, const QString &newName);
    // Replaces the steps. When the macro belongs to keyboard slot 0..16,
    // `resend(slot)` runs once the new steps are on disk.
    bool save(const QString &name, const QStringList &steps,
              const std::function<void(int slot)> &resend = {});
    QStringList load(const QString &name) const;
    // Steps of the macro file at `path`: a file of a store or an exported copy
    // (".mc", the same content). Empty when the file is missing.
    static QStringList loadFile(const QString &path);
    // True when `path` is a readable data file that holds a macro ("config/total").
    static bool isMacroFile(const QString &path);
    // [index, repeat], or empty when the file is missing.
    QVariantList loadConfig(const QString &name) const;
    void setConfig(const QString &name, const QVariantList &config, uint deviceIndex);
    // Writes only `config/index`; false when the macro does not exist.
    bool setIndex(const QString &name, int index);
    // Names (without ".bin") of the macros whose files name keyboard slot `slot`.
    QStringList holdersOf(int slot) const;
    // Leaves exactly one macro per keyboard slot 0..maxMacro-1.
    void init(uchar maxMacro);
    // Replaces the macro's file by a copy of `source`; the old file stays when
    // the copy fails or the macro does not exist. The macro keeps its keyboard
    // slot: keys bound to it play that slot, whatever index the copy names.
    bool importFrom(const QString &name, const QString &source);
    // Copies the macro's file to `target`, replacing what is there.
    bool exportTo(const QString &name, const QString &target);

    MacroDialogs *dialogs() const { return dialogsSeam; }
    // Not owned; nullptr restores the base that shows nothing.
    void setDialogs(MacroDialogs *dialogs);

    // Keyboard slots whose macros are re-sent on save.
    static constexpr int kResendSlots = 17;
    // Bound on the steps read from one file, against absurd step counts.
    static constexpr int kMaxSteps = 65536;

private:
    bool createDefault(const QString &path, int index);
    // Replaces the steps in an open macro file by these.
    static void writeSteps(QSettings &s, const QStringList &steps);

    QString dir;
    MacroDialogs *dialogsSeam;
};
