// Unit Test1: the test window. It wires the encoders of unit barcode to the window's controls and draws the
// element strings they return into the picture Image1.
#pragma once

#include "programs/Request.h"

#include "print/print.h"
#include "window/TImage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string>

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // The controls, owned by the window, in the order of its form description.
    QFrame *Panel1;
    TImage *Image1;
    QFrame *Panel2;
    QLineEdit *Edit1;
    QFrame *Panel3;
    QPushButton *Disp;
    QLabel *Label3;
    QGroupBox *GroupBox1;
    QLabel *Label4;
    QComboBox *CB01;
    QLabel *Label5;
    QCheckBox *CHB1;
    QLabel *Label6;
    QLineEdit *Edit2;
    QLabel *Label7;
    QLineEdit *Edit3;
    QComboBox *CB02;
    QGroupBox *GroupBox2;
    QLabel *Note;

    // The window's general-purpose integer; 1 once the window has been shown for the first time.
    int Tag = 0;

    // Clears Image1, reads the request from the controls, encodes the data text with the chosen symbology and
    // draws the element string. Throws what the encoders and the digit reading throw; the click connection
    // reports it.
    void DispClick(QObject *Sender);
    // Selects EAN/JAN and x2 on the first showing only.
    void FormShow(QObject *Sender);
    // Sets the options and the memo for the symbology picked in Sender, which is CB01.
    void CB01Change(QObject *Sender);

    // One black pixel column of a linear symbol, x counted from the symbol's left edge: a line over the picture's
    // full height at column x + 30.
    void DrawModuleLine(int x);
    // The dark thirds (mask bits 4 top, 2 middle, 1 bottom) of one position of the four-state symbol, each third
    // 2m rows high, hanging from the top edge; position i covers columns (i - 1)·m to i·m - 1.
    void DrawCustomerBar(int position, int magnification, int mask);

    // The picture's context menu: "コピー" puts the symbol on the clipboard as an image, "名前を付けて保存..."
    // (also Ctrl+S) saves it. Both export the whole symbol the picture shows, at the picture's magnification, with
    // its quiet zones and its text, however much of it the 547-pixel picture cuts off. Both are enabled exactly
    // while the picture shows a symbol that Disp drew: a press that ends in an error, a refusal or nothing
    // selected disables them again.
    QAction *CopyAction;
    QAction *SaveAction;

    // The exported symbol onto the clipboard as an image.
    void CopySymbol();
    // Asks for a file name and a format (the dialog's filter: PNG, SVG or PDF), then saves.
    void SaveSymbolAs();
    // The exported symbol in format. Throws std::runtime_error when the file cannot be written; an existing file
    // of that name is then left as it was, and the picture is never touched.
    void SaveSymbol(const QString &fileName, barcode::print::Format format);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What the picture shows, kept for the export and the actions' enabled state.
    struct ShownSymbol
    {
        int index;
        programs::Request request;
        std::string elements;
        int magnification;
    };
    std::optional<ShownSymbol> shownSymbol_;

    void SetShownSymbol(std::optional<ShownSymbol> symbol);
    // The shown symbol's print layout: its module the picture's magnification, its text under it.
    barcode::print::Symbol ExportLayout() const;
    // The inputs of a display request as the controls hold them now.
    programs::Request ReadRequest() const;
};

// The one window, created by the main block.
extern TForm1 *Form1;
