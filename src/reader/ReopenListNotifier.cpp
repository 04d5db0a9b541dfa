#include "reader/ReopenListNotifier.h"

#include "foundation/Tracker.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cstdint>
#include <random>

#include <unistd.h>

namespace Reader {
namespace {

// One line: the message name, a blank and the sender's ID.
QByteArray Message(std::int64_t id) {
    return QByteArray(TReopenListNotifier::MessageName) + " " + QByteArray::number(static_cast<qint64>(id)) + "\n";
}

bool ParseMessage(const QByteArray& line, std::int64_t& id) {
    QByteArray prefix = QByteArray(TReopenListNotifier::MessageName) + " ";
    if (!line.startsWith(prefix))
        return false;
    bool ok = false;
    qint64 value = line.mid(prefix.size()).trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        return false;
    id = value;
    return true;
}

// A positive ID that no other reader draws, whatever PID namespace it runs in.
std::int64_t RandomID() {
    std::random_device device;
    const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) | device();
    const auto id = static_cast<std::int64_t>(value & INT64_MAX);
    return id ? id : 1;
}

constexpr int MaxMessageLength = 128;

} // namespace

TReopenListNotifier::TReopenListNotifier(QObject* parent, const std::string& folder, std::int64_t id)
    : QObject(parent), MFolder(QString::fromStdString(folder)), MID(id ? id : RandomID()),
      MServer(new QLocalServer(this)), MBurst(new QTimer(this)) {
    // A burst of messages costs one reload of the list.
    MBurst->setSingleShot(true);
    MBurst->setInterval(CoalesceMilliseconds);
    connect(MBurst, &QTimer::timeout, this, [this] { emit Received(MLastSender); });
    if (MFolder.isEmpty())
        MFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (MFolder.isEmpty())
        return;
    // The socket takes its name only once it listens (Qt binds it in a
    // temporary folder and moves it into place), so no connection to it is
    // ever refused while this reader runs.
    MServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (MServer->listen(QString::fromStdString(SocketPath())))
        connect(MServer, &QLocalServer::newConnection, this, &TReopenListNotifier::Accept);
}

TReopenListNotifier::~TReopenListNotifier() {
    // The connections go with the server after this object's members: none
    // may report to it any more.
    for (QLocalSocket* socket : MConnections)
        socket->disconnect(this);
    if (MServer->isListening())
        MServer->close(); // removes the socket file
}

bool TReopenListNotifier::IsListening() const { return MServer->isListening(); }

std::string TReopenListNotifier::SocketPath() const {
    // The process ID only helps people tell the sockets apart.
    return (MFolder + "/" + SocketPrefix + QString::number(static_cast<qint64>(::getpid())) + "-" +
            QString::number(static_cast<qint64>(MID)))
        .toStdString();
}

void TReopenListNotifier::Broadcast() {
    TRACK("TReopenListNotifier::Broadcast");
    if (!MFolder.isEmpty()) {
        QDir folder(MFolder);
        const QString own = QString::fromStdString(SocketPath());
        const QStringList names = folder.entryList({QString(SocketPrefix) + "*"}, QDir::System | QDir::Files);
        for (const QString& name : names)
            if (folder.filePath(name) != own)
                SendTo(folder.filePath(name));
    }
    emit Received(MID);
}

void TReopenListNotifier::SendTo(const QString& path) {
    auto* socket = new QLocalSocket(this);
    QByteArray message = Message(MID);
    connect(socket, &QLocalSocket::connected, socket, [socket, message] {
        socket->write(message);
        socket->disconnectFromServer();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::errorOccurred, socket, [socket, path](QLocalSocket::LocalSocketError error) {
        // Refused: nobody listens there any more (a reader that ended without
        // removing its socket). A reader that is only slow or stopped still
        // takes the connection into its queue, and its socket stays.
        if (error == QLocalSocket::ConnectionRefusedError)
            QFile::remove(path);
        socket->deleteLater();
    });
    socket->connectToServer(path);
}

void TReopenListNotifier::Heard(std::int64_t sender) {
    MLastSender = sender;
    if (!MBurst->isActive())
        MBurst->start();
}

void TReopenListNotifier::Accept() {
    while (QLocalSocket* socket = MServer->nextPendingConnection()) {
        // A reader sends one line and disconnects: connections held open
        // beyond a few are not readers, and the oldest makes room.
        if (MConnections.size() >= MaxConnections)
            MConnections.takeFirst()->abort();
        MConnections.append(socket);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            MConnections.removeOne(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                std::int64_t sender = 0;
                if (ParseMessage(socket->readLine(MaxMessageLength), sender) && sender != MID)
                    Heard(sender);
            }
            // A peer that sends more than a message without a line end is not a reader.
            if (socket->bytesAvailable() > MaxMessageLength)
                socket->abort();
        });
    }
}

} // namespace Reader
