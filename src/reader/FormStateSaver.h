#pragma once

#include "foundation/CopyProtected.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace Settings {
class TRegistry;
class TRegistryKey;
}

namespace Reader {

// Stores and restores the state of one kind of component (a window, a button,
// an edit, a splitter, a page control) below the open key of its form.
class TComponentSaver : public TCopyProtected {
public:
    // The kind of component this saver handles, for lists and messages.
    virtual std::string GetClassName() const = 0;
    virtual bool Handles(const QObject* component) const = 0;
    virtual void LoadComponent(Settings::TRegistry& registry, QObject* component) = 0;
    virtual void SaveComponent(Settings::TRegistry& registry, QObject* component) = 0;
};

// Keeps the layout of a form across runs: restores its state and that of its
// named components when the form has been built (Loaded), and writes it back
// once when the form goes (Destroying). The state lives below the key
// "<Key><form name>\"; the process-wide list of component savers decides what
// is kept for each component (the first saver that handles it).
class TFormStateSaver : public TCopyProtected {
public:
    using TRegistryEvent = std::function<void(TFormStateSaver& sender, Settings::TRegistry& registry)>;
    using TCanSaveEvent = std::function<void(TFormStateSaver& sender, QObject* component, bool& canSave)>;

    explicit TFormStateSaver(QWidget* form);
    ~TFormStateSaver() override;

    // Not owned; null leaves the form without a key, and nothing is loaded or saved.
    void SetKey(const Settings::TRegistryKey* key);
    const Settings::TRegistryKey* GetKey() const { return MKey; }
    void SetEnabled(bool enabled) { MEnabled = enabled; }
    bool GetEnabled() const { return MEnabled; }
    // When set, loading maximises the form before applying the stored state.
    void SetMaximized(bool maximized) { MMaximized = maximized; }
    bool GetMaximized() const { return MMaximized; }

    TRegistryEvent OnLoad;
    TRegistryEvent OnSave;
    TCanSaveEvent OnCanSave;

    void LoadState();
    void SaveState();
    // The form has been built with all its components: restores the state.
    void Loaded();
    // The form is going: saves the state the first time only.
    void Destroying();

    // "<Key><form name>\", or "" without a key.
    std::string GetFormKey() const;

    // The state is written by the settings writer, after SaveState returns:
    // why the state saved last did not land, once the writer has answered
    // (Settings::FinishWrites); empty when it landed or has not been answered.
    std::string GetSaveError() const { return *MSaveError; }

    static void RegisterComponentSaver(std::unique_ptr<TComponentSaver> saver);
    template <class TSaver>
    static void RegisterComponentSaver() {
        RegisterComponentSaver(std::make_unique<TSaver>());
    }
    static void UnRegisterComponentSavers();
    // The class names of the registered savers, in registration order.
    static std::vector<std::string> GetRegisteredSavers();

private:
    bool CanSave(QObject* component);
    void LoadComponent(Settings::TRegistry& registry, QObject* component);
    void SaveComponent(Settings::TRegistry& registry, QObject* component);
    std::vector<QObject*> Components() const;

    QWidget* MForm;
    const Settings::TRegistryKey* MKey = nullptr;
    bool MEnabled = true;
    bool MMaximized = false;
    bool MSavedOnce = false;
    std::shared_ptr<std::string> MSaveError = std::make_shared<std::string>();
};

} // namespace Reader
