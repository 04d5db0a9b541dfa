/*
 * Saves and restores a form's layout through the settings registry. LoadState and SaveState visit
 * the form itself and then each named child, and hand every one to the first registered component
 * saver that handles it, with the form's key opened around that one call. After the components,
 * OnLoad or OnSave gets the same key open for values of its own. The saver list is a single
 * process-wide static shared by all forms, so a form loaded before any registration restores
 * nothing for its components.
 */
#include "reader/FormStateSaver.h"

#include "foundation/Tracker.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryKey.h"

#include <QWidget>

namespace Reader {

namespace {

// A function-local static, built on its first call, so it exists whatever code reaches it first.
std::vector<std::unique_ptr<TComponentSaver>>& SaverList() {
    static std::vector<std::unique_ptr<TComponentSaver>> savers;
    return savers;
}

// Registration order decides: a saver registered earlier that also handles a component hides any
// later one.
TComponentSaver* FindSaver(const QObject* component) {
    for (const auto& saver : SaverList())
        if (saver->Handles(component))
            return saver.get();
    return nullptr;
}

} // namespace

TFormStateSaver::TFormStateSaver(QWidget* form) : MForm(form) {}

TFormStateSaver::~TFormStateSaver() = default;

void TFormStateSaver::SetKey(const Settings::TRegistryKey* key) { MKey = key; }

std::string TFormStateSaver::GetFormKey() const {
    if (!MKey)
        return std::string();
    // With a key "<key>" and a form named "MainForm" this gives "<key>MainForm\"; an empty form
    // name gives "<key>\".
    return MKey->GetKey() + MForm->objectName().toStdString() + "\\";
}

// findChildren searches recursively, so children nested in panels and splitters are included, not
// only direct ones.
std::vector<QObject*> TFormStateSaver::Components() const {
    std::vector<QObject*> components;
    // Qt's own inner parts of a widget ("qt_tabwidget_stackedwidget" and the
    // like) are not components of the form.
    for (QObject* child : MForm->findChildren<QObject*>())
        if (!child->objectName().startsWith("qt_"))
            components.push_back(child);
    return components;
}

void TFormStateSaver::LoadState() {
    TRACK("TFormStateSaver::LoadState");
    if (!MEnabled)
        return;
    Settings::TRegistry registry;
    // The maximised flag is added to the current window state rather than replacing it, and it is
    // set before the components, so the stored state is applied to the maximised form.
    if (MMaximized)
        MForm->setWindowState(MForm->windowState() | Qt::WindowMaximized);
    LoadComponent(registry, MForm);
    for (QObject* component : Components())
        LoadComponent(registry, component);
    // OnLoad runs after every component, so values it reads can override what the savers restored;
    // it is skipped without a key or when the key does not open.
    if (OnLoad && MKey && registry.OpenKey("\\" + GetFormKey(), true)) {
        OnLoad(*this, registry);
        registry.CloseKey();
    }
}

void TFormStateSaver::SaveState() {
    TRACK("TFormStateSaver::SaveState");
    if (!MEnabled)
        return;
    Settings::TRegistry registry;
    // Clearing first keeps a failure from an earlier save from being reported for this one. The
    // callback holds its own copy of the shared pointer, so it can still run after this saver is
    // gone, and it keeps only the first failure.
    MSaveError->clear();
    registry.SetOnSaved([error = MSaveError](const std::string& failure) {
        if (error->empty())
            *error = failure;
    });
    SaveComponent(registry, MForm);
    for (QObject* component : Components())
        SaveComponent(registry, component);
    if (OnSave && MKey && registry.OpenKey("\\" + GetFormKey(), true)) {
        OnSave(*this, registry);
        registry.CloseKey();
    }
}

void TFormStateSaver::Loaded() { LoadState(); }

// Guards only this path: a direct SaveState call is not counted and does not block a later
// Destroying.
void TFormStateSaver::Destroying() {
    if (MSavedOnce)
        return;
    MSavedOnce = true;
    SaveState();
}

// The flag reaches OnCanSave as true, and the handler may set it either way; unnamed components
// are refused before the handler is asked.
bool TFormStateSaver::CanSave(QObject* component) {
    if (component->objectName().isEmpty())
        return false;
    bool canSave = true;
    if (OnCanSave)
        OnCanSave(*this, component, canSave);
    return canSave;
}

void TFormStateSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    // Loading does not consult CanSave or OnCanSave, so a component refused for saving is still
    // restored from values stored earlier.
    if (component->objectName().isEmpty() || !MKey)
        return;
    TComponentSaver* saver = FindSaver(component);
    // Each component opens and closes the form key itself, so every saver starts with the form key
    // current, whatever the previous saver left open.
    if (!saver || !registry.OpenKey("\\" + GetFormKey(), true))
        return;
    saver->LoadComponent(registry, component);
    registry.CloseKey();
}

void TFormStateSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    if (!CanSave(component) || !MKey)
        return;
    TComponentSaver* saver = FindSaver(component);
    if (!saver || !registry.OpenKey("\\" + GetFormKey(), true))
        return;
    saver->SaveComponent(registry, component);
    registry.CloseKey();
}

void TFormStateSaver::RegisterComponentSaver(std::unique_ptr<TComponentSaver> saver) {
    SaverList().push_back(std::move(saver));
}

// Empties the list for every form, not just one.
void TFormStateSaver::UnRegisterComponentSavers() { SaverList().clear(); }

std::vector<std::string> TFormStateSaver::GetRegisteredSavers() {
    std::vector<std::string> names;
    for (const auto& saver : SaverList())
        names.push_back(saver->GetClassName());
    return names;
}

} // namespace Reader
