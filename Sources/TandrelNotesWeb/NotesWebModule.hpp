#pragma once
// The entry of the web-engine module: the object the application's loader finds in it.

#include "Tandrel/UpdatesPages/NotesWebEngine.hpp"

#include <QObject>

namespace td {

class NotesWebModule final : public QObject, public NotesWebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TD_NOTES_WEB_ENGINE_IID)
    Q_INTERFACES(td::NotesWebEngine)

public:
    NotesWebWidget* makeView(QWidget* parent, QString pageScript) override;
};

} // namespace td
