#include "reader/ReopenList.h"

#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsLock.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <optional>

namespace Reader {

TReopenList::TReopenList(const std::string& key, const std::string& prefix) : MKey(key), MPrefix(prefix) {
    Load();
}

void TReopenList::RemoveEqual(const std::string& entry) {
    MEntries.erase(std::remove(MEntries.begin(), MEntries.end(), entry), MEntries.end());
}

void TReopenList::Changed() {
    if (OnChange)
        OnChange(*this);
}

void TReopenList::Update(const std::function<void()>& change) {
    // Other readers save their lists too: the change is made to the list the
    // settings hold now, and no other reader writes in between. Once a save
    // has failed, the settings no longer hold this list: then it is the base.
    Settings::TSettingsLock lock(MKey);
    if (MSaved)
        Load();
    change();
    MSaved = Save();
}

void TReopenList::Add(const std::string& entry) {
    TRACK("TReopenList::Add");
    Update([&] {
        RemoveEqual(entry);
        MEntries.insert(MEntries.begin(), entry);
        if (MEntries.size() > static_cast<std::size_t>(Maximum))
            MEntries.resize(Maximum);
    });
    Changed();
}

void TReopenList::Remove(int position) {
    TRACK("TReopenList::Remove");
    const std::string entry = Get(position);
    Update([&] { RemoveEqual(entry); });
    Changed();
}

std::string TReopenList::Get(int position) const {
    if (position < 0)
        _assert("Index>=0", __FILE__, __LINE__);
    if (position >= Count())
        _assert("Index<Count()", __FILE__, __LINE__);
    return MEntries[static_cast<std::size_t>(position)];
}

int TReopenList::Count() const { return static_cast<int>(MEntries.size()); }

void TReopenList::Load() {
    TRACK("TReopenList::Load");
    MEntries.clear();
    Settings::TRegistry registry;
    registry.OpenKey(MKey, true);
    for (int n = 0; n < ReadCount; ++n) {
        const std::string name = MPrefix + std::to_string(n);
        if (!registry.ValueExists(name))
            break;
        // A value that is no text (written by another program) is left out alone.
        std::optional<std::string> value = registry.ReadString(name);
        if (!value)
            continue;
        RemoveEqual(*value);
        MEntries.insert(MEntries.begin(), *value);
        if (MEntries.size() > static_cast<std::size_t>(Maximum))
            MEntries.pop_back();
    }
    std::reverse(MEntries.begin(), MEntries.end());
}

bool TReopenList::Save() const {
    TRACK("TReopenList::Save");
    Settings::TRegistry registry;
    if (!registry.OpenKey(MKey, true))
        return false;
    for (std::size_t i = 0; i < MEntries.size(); ++i)
        registry.WriteString(MPrefix + std::to_string(i), MEntries[i]);
    for (int n = Count(); n < ReadCount; ++n)
        registry.DeleteValue(MPrefix + std::to_string(n));
    // A file that cannot be written keeps the list of this run only.
    try {
        registry.CloseKey();
        return true;
    } catch (const Settings::ESettingsError&) {
        return false;
    }
}

void TReopenList::FillMenu(const std::function<void(int)>& onClick, QMenu* menu, const std::string& shortcut) const {
    TRACK("TReopenList::FillMenu");
    // The items go later: the one clicked may be running this very call.
    const QList<QAction*> old = menu->actions();
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        menu->removeAction(*it);
        (*it)->deleteLater();
    }
    for (int position = 0; position < Count(); ++position) {
        // "&&" keeps an ampersand of the path from becoming an accelerator.
        QString path = QString::fromUtf8(MEntries[static_cast<std::size_t>(position)]).replace("&", "&&");
        QAction* item = new QAction("&" + QString::number(position) + " " + path, menu);
        item->setData(position);
        if (position == 0)
            item->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
        QObject::connect(item, &QAction::triggered, menu, [onClick, position] { onClick(position); });
        menu->addAction(item);
    }
    menu->setEnabled(Count() > 0);
}

} // namespace Reader
