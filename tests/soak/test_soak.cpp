// The window under a long run of random requests: any symbology, options, magnification and data text,
// including empty fields, 10,000-byte pastes, control characters, Japanese text and characters Shift_JIS cannot
// hold. After every press of Disp the window must still be usable and the picture must be exactly one of:
// white (nothing selected, a refusal or a reported error), or the symbol drawn here, independently of the window,
// from what the encoder returns for the same bytes. Heap use must not grow over the run.
//
// BARCODE_SOAK_REQUESTS and BARCODE_SOAK_SEED change the run's length and its random sequence.
#include "barcode/barcode.h"
#include "programs/Request.h"
#include "window/ErrorReport.h"
#include "window/Test1.h"

#include "support/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <malloc.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using programs::Symbology;
using support::WhitePicture;

constexpr int CUSTOMER_FIELD_LENGTH = 21;

unsigned long EnvironmentNumber(const char *name, unsigned long fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : fallback;
}

// The field text as code page 932 bytes, or nothing when a character has no Shift_JIS form. Converted here with
// the C library directly rather than through the window's own conversion.
std::optional<std::string> ShiftJisBytes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out(utf8.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *dst = out.data();
    std::size_t dstLeft = out.size();
    const bool failed = iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (failed) {
        return std::nullopt;
    }
    out.resize(out.size() - dstLeft);
    return out;
}

// The first byte of a one-character field, or character code 0 when it is empty.
std::optional<char> FirstByte(const QLineEdit &field)
{
    const std::optional<std::string> bytes = ShiftJisBytes(field.text());
    if (!bytes) {
        return std::nullopt;
    }
    return bytes->empty() ? '\0' : bytes->front();
}

// The element string the encoder gives for the window's current settings; nothing when a field cannot be turned
// into Shift_JIS bytes (the window reports that before any encoder runs).
std::optional<std::string> Encode(const TForm1 &form, Symbology symbology)
{
    std::optional<std::string> data = ShiftJisBytes(form.Edit1->text());
    if (!data) {
        return std::nullopt;
    }
    const bool check = form.CHB1->isChecked();
    switch (symbology) {
    case Symbology::Jan:
        return barcode::EncodeJan(*data);
    case Symbology::Code39:
        return barcode::EncodeCode39(*data, check);
    case Symbology::Code128: {
        const std::optional<char> start = FirstByte(*form.Edit2);
        return start ? std::optional(barcode::EncodeCode128(*data, *start)) : std::nullopt;
    }
    case Symbology::Nw7: {
        const std::optional<char> start = FirstByte(*form.Edit2);
        const std::optional<char> stop = FirstByte(*form.Edit3);
        return start && stop ? std::optional(barcode::EncodeNw7(*data, *start, *stop, check)) : std::nullopt;
    }
    case Symbology::Itf:
        return barcode::EncodeItf(*data, check);
    case Symbology::Customer:
        break;
    }
    if (data->size() < CUSTOMER_FIELD_LENGTH) {
        data->append(CUSTOMER_FIELD_LENGTH - data->size(), ' ');
    }
    return barcode::EncodeCustomer(*data);
}

// What one press must leave behind.
struct Expectation
{
    QImage picture;
    bool reported = false;
};

// The picture and report a press must give for the window's current settings.
Expectation Expect(const TForm1 &form)
{
    Expectation expected{WhitePicture(), false};
    const int index = form.CB01->currentIndex();
    if (index < 0 || index >= programs::SYMBOLOGY_COUNT) {
        return expected;
    }
    const auto symbology = static_cast<Symbology>(index);
    std::optional<std::string> elements;
    try {
        elements = Encode(form, symbology);
    } catch (const barcode::EConvertError &) {
        expected.reported = true;
        return expected;
    }
    if (!elements) {
        expected.reported = true;
        return expected;
    }
    // A character that is not a digit would stop the drawing there with a report.
    expected.reported = elements->find_first_not_of("0123456789") != std::string::npos;
    const int m = form.CB02->currentIndex() + 1;
    expected.picture = symbology == Symbology::Customer ? support::FourStatePicture(*elements, m)
                                                        : support::LinearPicture(*elements, m);
    return expected;
}

// Bytes of the heap in use.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The random inputs of one request.
class RandomRequests
{
public:
    explicit RandomRequests(unsigned long seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QString Pick(const std::vector<QString> &texts) { return texts[Below(static_cast<int>(texts.size()))]; }

    // Mostly the symbology's own characters, so that symbols are drawn, with every kind of bad text mixed in.
    QString DataText()
    {
        switch (Below(12)) {
        case 0:
            return {};
        case 1:
            return Random(DIGITS, 10000);
        case 2:
            return Random(Pick(CHARACTERS), 10000);
        case 3:
            return Random(CONTROL, 1 + Below(20));
        case 4:
            return Random(JAPANESE, 1 + Below(20));
        case 5:
            return Random(UNHELD, 1) + Random(DIGITS, Below(12));
        case 6:
            return Random(PRINTABLE, 1 + Below(40));
        case 7:
            return Random(CHARACTERS[Below(static_cast<int>(CHARACTERS.size()))] + JAPANESE + CONTROL, 1 + Below(30));
        default:
            return Random(Pick(CHARACTERS), Below(30));
        }
    }

    // One character or none, for the start and stop fields.
    QString OptionText() { return Random(OPTIONS, 1); }

private:
    QString Random(const QString &alphabet, int length)
    {
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i) {
            text += alphabet[Below(static_cast<int>(alphabet.size()))];
        }
        return text;
    }

    std::mt19937 random_;

    const QString DIGITS = QStringLiteral("0123456789");
    // The valid characters of each symbology, escapes of the Code 128 language included.
    const std::vector<QString> CHARACTERS = {
        DIGITS,
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"),
        QStringLiteral("ABCabc0123 <>!~<<>>") + QStringLiteral("<FNC1><SHIFT><CODEC><12><NUL><DEL><CODEB>"),
        QStringLiteral("0123456789-$:/.+ABCD"),
        QStringLiteral("0123456789 -ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    };
    const QString PRINTABLE = QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                             "abcdefghijklmnopqrstuvwxyz{|}~");
    const QString CONTROL = QString::fromUtf8("\x01\x02\x07\x08\x09\x0b\x0c\x0e\x1b\x1f\x7f");
    // Double-byte characters of code page 932 and one half-width katakana.
    const QString JAPANESE = QStringLiteral("あいうバーコード漢字郵便番号０１２ＡＢｱ");
    // Characters that code page 932 cannot hold.
    const QString UNHELD = QStringLiteral("€한ä😀");
    const QString OPTIONS = QStringLiteral("ABCDabc*0+-$") + QStringLiteral("あ€") + QString(QChar(0x01));
};

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private:
    // Reports are counted, not kept, so that the test itself holds no more memory as the run goes on.
    std::size_t reports_ = 0;
    // Presses that drew something, and the white picture they are told from.
    std::size_t symbols_ = 0;
    const QImage white_ = WhitePicture();
    TForm1 *form_ = nullptr;

    void Press() { QTest::mouseClick(form_->Disp, Qt::LeftButton); }

    // One press with the window as it is, checked against the independent drawing.
    void PressAndCheck(int request)
    {
        const Expectation expected = Expect(*form_);
        const std::size_t reportsBefore = reports_;
        Press();
        const QString where = QStringLiteral("request %1, symbology %2, x%3, %4 characters")
                                  .arg(request)
                                  .arg(form_->CB01->currentIndex())
                                  .arg(form_->CB02->currentIndex() + 1)
                                  .arg(form_->Edit1->text().size());
        QVERIFY2(reports_ - reportsBefore == (expected.reported ? 1u : 0u), qPrintable(where));
        const QImage &actual = form_->Image1->Bitmap();
        if (actual != expected.picture) {
            QFAIL(qPrintable(where + ": " + support::Difference(actual, expected.picture)));
        }
        symbols_ += expected.picture != white_ ? 1 : 0;
        // Still usable: nothing modal is open and the controls still take input.
        QVERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(where));
        QVERIFY(form_->Disp->isEnabled() && form_->Edit1->isEnabled() && form_->CB01->isEnabled());
    }

    // Random settings, as a user could leave them; a pick through the list applies its presets first.
    void Randomise(RandomRequests &random)
    {
        const int index = random.Below(20) == 0 ? -1 : random.Below(programs::SYMBOLOGY_COUNT);
        form_->CB01->setCurrentIndex(index);
        if (index >= 0 && random.Below(2) == 0) {
            emit form_->CB01->activated(index);
        }
        if (random.Below(3) == 0) {
            form_->CHB1->setChecked(random.Below(2) == 0);
            form_->Edit2->setText(random.OptionText());
            form_->Edit3->setText(random.OptionText());
        }
        form_->CB02->setCurrentIndex(random.Below(20) == 0 ? -1 : random.Below(4));
        // Now and then the data is typed key by key, as a user would, which the field must still accept.
        if (random.Below(50) == 0) {
            form_->Edit1->clear();
            QTest::keyClicks(form_->Edit1, QStringLiteral("4901234"));
            QCOMPARE(form_->Edit1->text(), QStringLiteral("4901234"));
        } else {
            form_->Edit1->setText(random.DataText());
        }
    }

private slots:
    void initTestCase()
    {
        window::SetExceptionReport([this](const std::string &) { ++reports_; });
        form_ = new TForm1;
        form_->show();
    }

    void cleanupTestCase()
    {
        delete form_;
        window::SetExceptionReport({});
    }

    // Heap in use with an empty data field, once Qt has run its deferred deletions.
    std::size_t SettledHeap()
    {
        form_->Edit1->clear();
        QCoreApplication::processEvents();
        return HeapInUse();
    }

    void randomRequests()
    {
        const unsigned long requests = EnvironmentNumber("BARCODE_SOAK_REQUESTS", 4000);
        const unsigned long seed = EnvironmentNumber("BARCODE_SOAK_SEED", 20261214);
        RandomRequests random(seed);
        // The heap is read after every fifth of the run; the first two fifths warm Qt's caches up.
        const unsigned long fifth = std::max(requests / 5, 1ul);
        std::vector<std::size_t> heap;
        QElapsedTimer timer;
        timer.start();
        for (unsigned long request = 0; request < requests; ++request) {
            Randomise(random);
            if (!QTest::currentTestFailed()) {
                PressAndCheck(static_cast<int>(request));
            }
            if (QTest::currentTestFailed()) {
                qInfo("seed %lu", seed);
                return;
            }
            if ((request + 1) % fifth == 0) {
                heap.push_back(SettledHeap());
            }
        }
        const qint64 elapsed = timer.elapsed();
        QString readings;
        for (const std::size_t bytes : heap) {
            readings += QStringLiteral(" %1").arg(bytes);
        }
        qInfo("%lu requests (seed %lu) in %lld ms: %zu symbols drawn, %zu reports; heap in use after each fifth:%s "
              "bytes",
              requests, seed, elapsed, symbols_, reports_, qPrintable(readings));
        // Flat to within a few hundred bytes once warm; a leak of even one short string per request over the last
        // three fifths would add more than this.
        QVERIFY(heap.size() >= 2);
        const long long growth = static_cast<long long>(heap.back()) - static_cast<long long>(heap[1]);
        QVERIFY2(growth < 64 * 1024, "heap in use grew over the run");
    }

    // A megabyte pasted into Edit1 and displayed with each symbology's presets; the time is printed, not judged.
    void megabytePaste_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("unit");
        QTest::newRow("EAN/JAN") << 0 << QStringLiteral("4901234567");
        QTest::newRow("Code 39") << 1 << QStringLiteral("CODE 39-");
        QTest::newRow("Code 128") << 2 << QStringLiteral("CODE 128<FNC1>");
        QTest::newRow("NW-7") << 3 << QStringLiteral("0123456789-$:/.+");
        QTest::newRow("ITF") << 4 << QStringLiteral("0123456789");
        QTest::newRow("customer") << 5 << QStringLiteral("1234567-ABC");
    }

    void megabytePaste()
    {
        QFETCH(int, index);
        QFETCH(QString, unit);
        form_->CB01->setCurrentIndex(index);
        emit form_->CB01->activated(index);
        form_->CB02->setCurrentIndex(1);
        // Whole units only, so that no escape name is cut in two.
        const QString text = unit.repeated(1024 * 1024 / unit.size());
        QElapsedTimer timer;
        timer.start();
        form_->Edit1->setText(text);
        const qint64 pasteMs = timer.restart();
        const Expectation expected = Expect(*form_);
        const qint64 referenceMs = timer.restart();
        const std::size_t reportsBefore = reports_;
        Press();
        const qint64 dispMs = timer.elapsed();
        qInfo("%s: paste %lld ms, Disp %lld ms (independent drawing %lld ms)", QTest::currentDataTag(), pasteMs, dispMs,
              referenceMs);
        QCOMPARE(reports_ - reportsBefore, std::size_t{0});
        QVERIFY(!expected.reported);
        QCOMPARE(form_->Image1->Bitmap(), expected.picture);
        QVERIFY(form_->Image1->Bitmap() != WhitePicture());
        form_->Edit1->clear();
    }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
