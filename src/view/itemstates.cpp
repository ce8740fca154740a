/*
 * Installs an accessibility factory that wraps Qt Quick's interface for each QQuickItem in a
 * forwarding wrapper. The wrapper changes only the reported state, so a disabled item reads as
 * disabled and not focusable. The factory gets the inner interface by querying QAccessible again,
 * while a flag keeps the factory itself out of that nested query.
 */
#include "itemstates.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>

namespace {

// Forwards everything to Qt Quick's interface for the item but the state.
class ItemStates : public QAccessibleInterface
{
public:
    ItemStates(QAccessibleInterface *inner, QQuickItem *item) : m_inner(inner), m_item(item) {}
    // The inner interface is in the accessibility cache under its own id;
    // it goes with its wrapper.
    ~ItemStates() override { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_inner)); }

    bool isValid() const override { return m_inner->isValid(); }
    QObject *object() const override { return m_inner->object(); }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override { return m_inner->relations(match); }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override { return m_inner->interface_cast(type); }

    QAccessible::State state() const override
    {
        QAccessible::State s = m_inner->state();
        // isEnabled() is false also when an ancestor item is disabled, so a whole disabled subtree
        // reports disabled.
        if (m_item && !m_item->isEnabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        return s;
    }

private:
    QAccessibleInterface *m_inner;
    // A QPointer reads null once the item is destroyed; state() then just forwards the inner
    // state.
    QPointer<QQuickItem> m_item;
};

bool asking = false;

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // While asking is set, each query returns nullptr here, which lets another factory answer the
    // nested query; without the flag the nested call would come back here without end.
    if (!item || asking)
        return nullptr;
    // Qt Quick's factory answers the inner question; this one stays out of it.
    asking = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    asking = false;
    // A null inner interface means no factory answered, so no wrapper is made.
    return inner ? new ItemStates(inner, item) : nullptr;
}

} // namespace

void itemstates::install()
{
    QAccessible::installFactory(factory);
}
