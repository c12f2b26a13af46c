// make_manual: turns one Markdown manual into a PDF (A4, table of contents with page numbers,
// page numbers at the foot) or into an HTML page with its pictures beside it.
//
//   make_manual IN.md OUT.pdf|OUT.htm --images DIR
//
// A line "@commands FILE" is replaced by the command list FILE of DIR (the output of
// `sonalyx-cli help`): one list item per command, its usage in code type, then its purpose.
//
// Pictures named in the Markdown are looked up in DIR; a missing picture is reported on stderr
// and leaves an empty place, so that the text is still written. Exit status 0 when the output was
// written, 1 otherwise. Runs on any Qt platform plug-in (the build uses "offscreen").
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>
#include <vector>

namespace {

// Layout units are 1/96 inch: the PDF writer is given the same resolution.
constexpr int kDpi = 96;
constexpr double kMarginMm = 18.0;
constexpr double kMmPerInch = 25.4;
// A4 in layout units.
constexpr double kPageWidth = 210.0 / kMmPerInch * kDpi;
constexpr double kPageHeight = 297.0 / kMmPerInch * kDpi;
constexpr double kMargin = kMarginMm / kMmPerInch * kDpi;
constexpr double kBodyWidth = kPageWidth - 2 * kMargin;
constexpr double kBodyHeight = kPageHeight - 2 * kMargin;
// Pictures wider than this are scaled down to it (layout units).
constexpr double kMaxPictureWidth = kBodyWidth - 20;
constexpr double kMaxPictureHeight = kBodyHeight * 0.6;
constexpr int kBodyPointSize = 10;

QString JapaneseFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "IPAexGothic"}) {
        const QString family = QString::fromUtf8(name);
        if (installed.contains(family)) return family;
    }
    return {};
}

const char* kStyle = "h1 { font-size: 20pt; } h2 { font-size: 15pt; color: #1a3d7a; }"
                     " h3 { font-size: 12pt; color: #1a3d7a; } code { font-family: monospace; }"
                     " table { border-collapse: collapse; } td, th { padding: 3px; }";

// Scales every picture of `doc` to fit the page and collects the files it names. Returns false
// when a picture could not be read.
bool FitPictures(QTextDocument& doc, const QDir& images, QSet<QString>& used) {
    bool allFound = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isImageFormat()) continue;
            QTextImageFormat fmt = f.charFormat().toImageFormat();
            const QString name = fmt.name();
            const QImage image(images.filePath(name));
            if (image.isNull()) {
                std::fprintf(stderr, "make_manual: picture %s missing in %s\n", qPrintable(name),
                             qPrintable(images.path()));
                allFound = false;
                continue;
            }
            used.insert(name);
            double w = image.width(), h = image.height();
            const double scale = std::min({1.0, kMaxPictureWidth / w, kMaxPictureHeight / h});
            fmt.setWidth(w * scale);
            fmt.setHeight(h * scale);
            QTextCursor c(&doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(fmt);
        }
    }
    return allFound;
}

void Prepare(QTextDocument& doc, const QString& markdown, const QDir& images) {
    doc.setDefaultStyleSheet(QString::fromLatin1(kStyle));
    QFont font(JapaneseFamily());
    font.setPointSize(kBodyPointSize);
    doc.setDefaultFont(font);
    doc.setBaseUrl(QUrl::fromLocalFile(images.absolutePath() + QLatin1Char('/')));
    doc.setMarkdown(markdown);
}

// The usage lines of `sonalyx-cli help` ("  sonalyx-cli COMMAND ARGS   purpose") as Markdown list
// items, "`USAGE` — purpose"; other lines are left out.
// `text` with the characters Markdown would read as markup ("<tab>" as HTML, '*' as emphasis)
// escaped.
QString MarkdownEscaped(const QString& text) {
    static const QString kMarkup = QStringLiteral("\\`*_[]<>#|");
    QString out;
    for (const QChar c : text) {
        if (kMarkup.contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString CommandList(const QString& helpText) {
    static const QString kPrefix = QStringLiteral("sonalyx-cli ");
    static const QString kGap = QStringLiteral("   ");
    QString out;
    for (const QString& raw : helpText.split(QLatin1Char('\n'))) {
        if (!raw.startsWith(QLatin1Char(' '))) continue;
        const QString l = raw.trimmed();
        if (!l.startsWith(kPrefix)) continue;
        const qsizetype gap = l.indexOf(kGap);
        const QString usage = gap < 0 ? l : l.left(gap);
        const QString purpose = gap < 0 ? QString() : l.mid(gap).trimmed();
        out += QStringLiteral("- `%1`").arg(usage.trimmed());
        if (!purpose.isEmpty()) out += QStringLiteral(" — ") + MarkdownEscaped(purpose);
        out += QStringLiteral("\n");
    }
    return out;
}

// Replaces each "@commands FILE" line by the command list of FILE in `images`.
QString ExpandCommands(const QString& markdown, const QDir& images) {
    QString out;
    for (const QString& l : markdown.split(QLatin1Char('\n'))) {
        if (!l.startsWith(QLatin1String("@commands "))) {
            out += l + QLatin1Char('\n');
            continue;
        }
        QFile help(images.filePath(l.mid(10).trimmed()));
        if (!help.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_manual: %s missing\n", qPrintable(help.fileName()));
            continue;
        }
        out += CommandList(QString::fromUtf8(help.readAll()));
    }
    return out;
}

struct Heading {
    int level;
    QString text;
    int page; // 0-based page of the body
};

std::vector<Heading> Headings(QTextDocument& doc) {
    std::vector<Heading> out;
    auto* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 3) continue;
        const QRectF r = layout->blockBoundingRect(b);
        out.push_back({level, b.text(), int(r.top() / kBodyHeight)});
    }
    return out;
}

// The title and table of contents as a document of its own: headings of levels 2 and 3 with their
// page numbers, `offset` added.
void BuildContents(QTextDocument& toc, const QString& title, const std::vector<Heading>& headings,
                   int offset) {
    QString html =
        QStringLiteral("<h1>%1</h1><h2>目次</h2><table width=\"100%\">").arg(title.toHtmlEscaped());
    for (const Heading& h : headings) {
        if (h.level < 2) continue;
        const QString indent =
            h.level == 3 ? QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") : QString();
        html += QStringLiteral("<tr><td>%1%2</td><td align=\"right\">%3</td></tr>")
                    .arg(indent, h.text.toHtmlEscaped())
                    .arg(h.page + offset + 1);
    }
    html += QStringLiteral("</table>");
    toc.setHtml(html);
}

void DrawPages(QPainter& p, QPdfWriter& writer, QTextDocument& doc, int firstNumber,
               bool& firstPage) {
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (!firstPage) writer.newPage();
        firstPage = false;
        p.save();
        p.translate(kMargin, kMargin - i * kBodyHeight);
        const QRectF clip(0, i * kBodyHeight, kBodyWidth, kBodyHeight);
        p.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        p.setFont(doc.defaultFont());
        p.drawText(QRectF(0, kPageHeight - kMargin * 0.7, kPageWidth, kMargin * 0.5),
                   Qt::AlignCenter, QStringLiteral("- %1 -").arg(firstNumber + i));
    }
}

bool WritePdf(const QString& out, QTextDocument& doc, const QString& title) {
    doc.setPageSize(QSizeF(kBodyWidth, kBodyHeight));
    const std::vector<Heading> headings = Headings(doc);
    QTextDocument toc;
    toc.setDefaultStyleSheet(QString::fromLatin1(kStyle));
    toc.setDefaultFont(doc.defaultFont());
    toc.setPageSize(QSizeF(kBodyWidth, kBodyHeight));
    BuildContents(toc, title, headings, 1);
    const int tocPages = toc.pageCount();
    if (tocPages != 1) BuildContents(toc, title, headings, tocPages);

    QPdfWriter writer(out);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Sonalyx"));
    QPainter p(&writer);
    if (!p.isActive()) return false;
    bool firstPage = true;
    DrawPages(p, writer, toc, 1, firstPage);
    DrawPages(p, writer, doc, 1 + tocPages, firstPage);
    return p.end();
}

bool WriteHtml(const QString& out, QTextDocument& doc, const QDir& images,
               const QSet<QString>& used) {
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(doc.toHtml().toUtf8());
    if (!file.flush()) return false;
    const QDir target = QFileInfo(out).absoluteDir();
    for (const QString& name : used) {
        const QString dest = target.filePath(name);
        QFile::remove(dest);
        if (!QFile::copy(images.filePath(name), dest)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 || args[3] != QLatin1String("--images")) {
        std::fprintf(stderr, "usage: make_manual IN.md OUT.pdf|OUT.htm --images DIR\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QDir images(args[4]);
    const QString markdown = ExpandCommands(QString::fromUtf8(in.readAll()), images);
    QTextDocument doc;
    Prepare(doc, markdown, images);
    QSet<QString> used;
    FitPictures(doc, images, used);
    const QString out = args[2];
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString title = doc.begin().text();
    const bool ok = out.endsWith(QLatin1String(".pdf")) ? WritePdf(out, doc, title)
                                                        : WriteHtml(out, doc, images, used);
    if (!ok) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
