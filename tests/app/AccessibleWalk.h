// How the app's tests go through what a screen reader can reach.
#pragma once

#include <QAccessibleInterface>

#include <functional>

// Every interface under this one, depth first, in the order of the children.
inline void Walk(QAccessibleInterface* part, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(part);
    for (int i = 0; i < part->childCount(); ++i)
        if (QAccessibleInterface* child = part->child(i))
            Walk(child, visit);
}
