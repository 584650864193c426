#include "platform/msxml/XmlInput.h"

#include <libxml/xmlerror.h>

#include <limits>
#include <mutex>

namespace msxml {

namespace {

xmlExternalEntityLoader g_defaultLoader = nullptr;
// Set while this thread parses outside input: the loader then refuses every resource. Other users
// of libxml2 in the process (which only read what the program itself names) keep the default.
thread_local bool t_parsingOutsideInput = false;

xmlParserInputPtr RefusingLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    if (t_parsingOutsideInput) return nullptr;
    return g_defaultLoader ? g_defaultLoader(url, id, ctxt) : nullptr;
}

struct OutsideInputScope {
    OutsideInputScope() { t_parsingOutsideInput = true; }
    ~OutsideInputScope() { t_parsingOutsideInput = false; }
};

struct CtxtDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

QString ErrorText(const xmlError* e)
{
    if (!e || !e->message) return QStringLiteral("The document is not well-formed");
    const QString message = QString::fromUtf8(e->message).trimmed();
    if (e->line > 0) return QStringLiteral("%1 (line %2)").arg(message).arg(e->line);
    return message;
}

} // namespace

void InitXml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(RefusingLoader);
    });
}

DocHandle ParseXml(const QByteArray& data, const QString& baseUrl, const char* encoding, int extraOptions,
                   QString* error)
{
    InitXml();
    if (data.size() > std::numeric_limits<int>::max()) {
        if (error) *error = QStringLiteral("The document is too large");
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        if (error) *error = QStringLiteral("Out of memory");
        return nullptr;
    }
    const int options = (kSafeParseOptions | extraOptions) & ~kRefusedParseOptions;
    const QByteArray url = baseUrl.toUtf8();
    OutsideInputScope scope;
    DocHandle doc(xmlCtxtReadMemory(ctxt.get(), data.constData(), static_cast<int>(data.size()),
                                    url.isEmpty() ? nullptr : url.constData(), encoding, options));
    if (doc && ctxt->wellFormed && xmlDocGetRootElement(doc.get())) return doc;
    if (error) *error = ErrorText(xmlCtxtGetLastError(ctxt.get()));
    return nullptr;
}

} // namespace msxml
