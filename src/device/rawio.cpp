#include "rawio.h"

#include <hidapi.h>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcDevice, "k3.device", QtWarningMsg)

namespace rawio {
namespace {

void dump(const char *what, hid_device *handle, const unsigned char *data, size_t length, int result)
{
    if (!lcDevice().isDebugEnabled())
        return;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(length));
    qCDebug(lcDevice).noquote() << what << static_cast<const void *>(handle) << "len" << length
                                << "->" << result << bytes.toHex(' ');
}

bool refusedForPermission(const QByteArray &path, int error)
{
#ifdef Q_OS_UNIX
    if (error == EACCES || error == EPERM)
        return true;
    // hidapi keeps the reason of a failed open(2) in errno; should it have been
    // overwritten on the way, the node itself still tells.
    return ::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
#else
    Q_UNUSED(path);
    Q_UNUSED(error);
    return false;
#endif
}

} // namespace

hid_device_ *open(const QString &path, bool *permissionDenied)
{
    const QByteArray native = path.toLocal8Bit();
    errno = 0;
    hid_device *handle = hid_open_path(native.constData());
    const int error = errno;
    const bool denied = !handle && refusedForPermission(native, error);
    qCDebug(lcDevice).noquote() << "open" << path << (handle ? "ok" : denied ? "permission denied" : "failed");
    if (handle)
        hid_set_nonblocking(handle, 0);
    if (permissionDenied)
        *permissionDenied = denied;
    return handle;
}

void close(hid_device_ *&handle)
{
    if (!handle)
        return;
    hid_close(handle);
    handle = nullptr;
}

int sendFeature(hid_device_ *handle, const unsigned char *data, size_t length)
{
    const int r = hid_send_feature_report(handle, data, length);
    dump("feature>", handle, data, length, r);
    return r;
}

int getFeature(hid_device_ *handle, unsigned char *data, size_t length)
{
    const int r = hid_get_feature_report(handle, data, length);
    dump("feature<", handle, data, length, r);
    return r;
}

int write(hid_device_ *handle, const unsigned char *data, size_t length)
{
    const int r = hid_write(handle, data, length);
    dump("output>", handle, data, length, r);
    return r;
}

int read(hid_device_ *handle, unsigned char *data, size_t length, int timeoutMs)
{
    const int r = hid_read_timeout(handle, data, length, timeoutMs);
    dump("input<", handle, data, r > 0 ? size_t(r) : 0, r);
    return r;
}

} // namespace rawio
