#pragma once

// Tells every other running reader that the reopen list in the settings has
// changed. Each reader listens on a local socket in the user's runtime folder,
// named after its process ID and a random ID of its own: readers in different
// PID namespaces may share a process ID, never the random one. A broadcast
// connects to every other socket there and sends the sender's ID. A socket
// whose connection is refused has no reader behind it and is removed; nothing
// is judged by a process ID, which means nothing in another PID namespace.

#include <QList>
#include <QObject>

#include <cstdint>
#include <string>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace Reader {

class TReopenListNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr const char* MessageName = "DRAVONO_DATA_READER_REOPEN_LIST_CHANGED";
    static constexpr const char* SocketPrefix = "dravono-data-reader-";

    // Listens in the folder (the user's runtime folder when empty) under that
    // ID (a random one when 0). Without a folder to listen in, the reader
    // still runs: it only hears no other reader.
    explicit TReopenListNotifier(QObject* parent = nullptr, const std::string& folder = "", std::int64_t id = 0);
    ~TReopenListNotifier() override;

    std::int64_t GetID() const { return MID; }
    bool IsListening() const;
    std::string SocketPath() const;

    // Sends the own ID to every other reader without waiting for them, and
    // reports it to the own receiver at once, before it returns.
    void Broadcast();

    // At most this many connections stay open; a further one closes the oldest.
    static constexpr int MaxConnections = 8;
    // Broadcasts that arrive within this time of the first are reported once.
    static constexpr int CoalesceMilliseconds = 50;

    int ConnectionCount() const { return static_cast<int>(MConnections.size()); }

signals:
    // A broadcast arrived; senderID is the ID of the reader that sent it (the
    // last one of a burst, which is reported once).
    void Received(qint64 senderID);

private:
    void Accept();
    void SendTo(const QString& path);
    void Heard(std::int64_t sender);

    QString MFolder;
    std::int64_t MID;
    QLocalServer* MServer;
    QList<QLocalSocket*> MConnections; // oldest first
    QTimer* MBurst;
    std::int64_t MLastSender = 0;
};

} // namespace Reader
