/*
 * Runs each TFTP put or get as one blocking libcurl transfer. put and get fill a Transfer on the
 * stack and hand it to perform. perform sets up a fresh curl handle and gives the Transfer's
 * address to the read, write and progress callbacks. Whether source or sink is set decides between
 * upload and download. The progress callback also polls the abort flag, and perform turns any
 * failure into a message in error.
 */
#include "TftpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace {

// State of one transfer, shared with the callbacks through their user pointer; put sets only
// source, get sets only sink.
struct Transfer
{
    const QByteArray *source = nullptr; // put
    qint64 offset = 0;
    QByteArray *sink = nullptr; // get
    qint64 maxBytes = 0;
    bool tooLarge = false;
    qint64 expected = 0;
    const TftpClient::Progress *progress = nullptr;
    const std::atomic_bool *abort = nullptr;
};

size_t readSource(char *buffer, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    // Copies from offset on whatever fits in libcurl's buffer; returning 0 ends the upload. A
    // 3000-byte source with 1468-byte buffers gives 1468, 1468, 64, then 0.
    const qint64 n = qMin(qint64(size * count), t->source->size() - t->offset);
    std::memcpy(buffer, t->source->constData() + t->offset, size_t(n));
    t->offset += n;
    return size_t(n);
}

size_t writeSink(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    // A block that would pass maxBytes is refused whole; returning fewer bytes than given makes
    // libcurl fail the transfer, and tooLarge lets perform name the reason.
    if (t->sink->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0; // stops the transfer
    }
    t->sink->append(data, qsizetype(n));
    return size_t(n);
}

int reportProgress(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                   curl_off_t ulnow)
{
    auto *t = static_cast<Transfer *>(user);
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which perform reports
    // as a stop by the user.
    if (t->abort && t->abort->load())
        return 1;
    if (t->progress && *t->progress) {
        // When libcurl reports no total, the source size or the caller's expected size stands in.
        if (t->source)
            (*t->progress)(ulnow, ultotal > 0 ? ultotal : t->source->size());
        else
            (*t->progress)(dlnow, dltotal > 0 ? dltotal : t->expected);
    }
    return 0;
}

struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};

bool perform(const QByteArray &url, Transfer &t, QString *error)
{
    // The deleter cleans the handle up on every return path.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        *error = QStringLiteral("the transfer library cannot be initialised");
        return false;
    }
    // Zeroed so that the detail is empty when libcurl writes no message.
    char message[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "tftp");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TFTP_BLKSIZE, TftpClient::BlockSize);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, TftpClient::ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, TftpClient::TransferTimeoutMs);
    // libcurl calls the progress function only with this cleared, and that function also carries
    // the abort check.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (t.source) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readSource);
        curl_easy_setopt(c, CURLOPT_READDATA, &t);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(t.source->size()));
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeSink);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    }
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return true;
    // tooLarge is tested first because the refused write otherwise shows only as a generic write
    // error code.
    if (t.tooLarge) {
        *error = QStringLiteral("the device sent more than %1 bytes").arg(t.maxBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        *error = QStringLiteral("stopped by the user");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        *error = QStringLiteral("the device does not answer");
    } else {
        *error = QString::fromUtf8(curl_easy_strerror(code));
        const QString detail = QString::fromUtf8(message).trimmed();
        // The error buffer's detail is added only when it says more than the code's own text.
        if (!detail.isEmpty() && detail != *error)
            *error += QStringLiteral(" (%1)").arg(detail);
    }
    return false;
}

} // namespace

TftpClient::TftpClient(const QString &host, quint16 port)
    : m_host(host)
    , m_port(port)
{
}

QByteArray TftpClient::url(const QString &remoteName) const
{
    // The remote name is percent-encoded whole, so a '/' in it becomes %2F and it stays one path
    // segment; "a b.bin" becomes "a%20b.bin".
    return "tftp://" + m_host.toLatin1() + ':' + QByteArray::number(m_port) + '/'
        + QUrl::toPercentEncoding(remoteName);
}

bool TftpClient::put(const QString &remoteName, const QByteArray &data,
                     const Progress &progress, QString *error) const
{
    Transfer t;
    t.source = &data;
    t.progress = &progress;
    t.abort = m_abort;
    return perform(url(remoteName), t, error);
}

bool TftpClient::get(const QString &remoteName, qint64 expected, qint64 maxBytes,
                     QByteArray *data, const Progress &progress, QString *error) const
{
    // Cleared first, so after a failure data holds only what arrived before the transfer stopped.
    data->clear();
    Transfer t;
    t.sink = data;
    t.maxBytes = maxBytes;
    t.expected = expected;
    t.progress = &progress;
    t.abort = m_abort;
    return perform(url(remoteName), t, error);
}
