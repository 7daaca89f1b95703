// The main window's header panel: its labels, their refresh and the stored look.

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FunCabecera.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QLabel>
#include <QMenu>
#include <cmath>
#include <optional>

namespace velmor
{

namespace
{

const QString kUlSesion = QStringLiteral("UlSesion");
// The number valorErroneo registers with its "No coinciden los tipos" text.
constexpr std::int32_t ErrTipos = 13;

// Turns a pixel size into twips by asking how many pixels 1440 twips take on this widget, apart
// for each axis. If 1440 twips take 96 pixels across, a width of 200 becomes 200 * 1440 / 96 =
// 3000.
QSize enTwips(const QWidget* w, const QSize& s)
{
    const double x = TwipsAPixeles(w, 1440);
    const double y = TwipsAPixeles(w, 1440, true);
    return { RedondeoPar(s.width() * 1440.0 / x), RedondeoPar(s.height() * 1440.0 / y) };
}

// The way back from enTwips for a position; the true flag selects the vertical scale, so x and y
// must not be swapped.
QPoint enPixeles(const QWidget* w, const QPoint& p)
{
    return { TwipsAPixeles(w, p.x()), TwipsAPixeles(w, p.y(), true) };
}

QString leeAspecto(const QString& clave)
{
    return GetSetting(Estado().NombrePrograma, kUlSesion, clave);
}

// A stored value that does not fit its property is reported and the property kept.
void valorErroneo(const QString& clave, const QString& valor)
{
    // The error has to be registered first: MuestraErrorProducido takes no arguments and is only
    // told to show it.
    PonErr(ErrTipos, QStringLiteral("RellenaCabeceraPrincipal"),
        QStringLiteral("No coinciden los tipos: ") + clave + QStringLiteral(" = '") + valor
            + QLatin1Char('\''));
    MuestraErrorProducido();
}

// A stored number (decimal comma); nothing when missing, after the error box when it
// is no number.
std::optional<double> leeNumero(const QString& clave)
{
    const QString v = leeAspecto(clave);
    if (v.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The replacement works on a copy, so v keeps the stored text for the error box. "8,25" reads
    // as 8.25, while "1.234,5" becomes "1.234.5" and is refused.
    const double n = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) {
        valorErroneo(clave, v);
        return std::nullopt;
    }
    return n;
}

void aplicaColor(QWidget* w, QPalette::ColorRole rol, const QString& clave)
{
    const std::optional<double> n = leeNumero(clave);
    if (!n)
        return;
    // A colour has to be a whole number of at most 24 bits. The text is read again for the message
    // because leeNumero hands back only the number.
    if (*n < 0 || *n > 0xFFFFFF || *n != std::floor(*n)) {
        valorErroneo(clave, leeAspecto(clave));
        return;
    }
    const qint64 c = qint64(*n);
    QPalette p = w->palette();
    // Red sits in the lowest byte and blue in the highest. 8438015 is 0x80C0FF, which gives red
    // 255, green 192 and blue 128.
    p.setColor(rol, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    w->setPalette(p);
}

// Font name, size and the four style flags of one control; a flag changes only when
// its key holds a text, and is on exactly for "S".
void aplicaFuente(QWidget* w, const QString& prefijo)
{
    // Starting from the font in use means that each missing key leaves its attribute as it was.
    QFont f = w->font();
    const QString nombre = leeAspecto(prefijo + QStringLiteral(".Font.Name"));
    if (!nombre.isEmpty())
        f.setFamily(nombre);
    if (const std::optional<double> puntos = leeNumero(prefijo + QStringLiteral(".Font.Size"))) {
        // A point size must be above zero, so 0 or a negative number is reported and the size in
        // use stays.
        if (*puntos > 0)
            f.setPointSizeF(*puntos);
        else
            valorErroneo(
                prefijo + QStringLiteral(".Font.Size"), leeAspecto(prefijo + QStringLiteral(".Font.Size")));
    }
    // Pairs each key ending with the QFont setter it drives, so one loop serves the four flags.
    const struct {
        const char* clave;
        void (QFont::*pon)(bool);
    } marcas[] = { { ".Font.Bold", &QFont::setBold }, { ".Font.Italic", &QFont::setItalic },
        { ".Font.FontStrikethru", &QFont::setStrikeOut }, { ".Font.Underline", &QFont::setUnderline } };
    for (const auto& m : marcas) {
        const QString v = leeAspecto(prefijo + QLatin1String(m.clave));
        if (!v.isEmpty())
            (f.*m.pon)(v == QLatin1String("S"));
    }
    w->setFont(f);
}

// Creates a header label owned by the panel. Its white bold Arial lasts until aplicaAspecto puts
// the stored look over it.
QLabel* etiqueta(QWidget* panel, const char* nombre, const QString& ayuda)
{
    auto* l = new QLabel(panel);
    l->setObjectName(QLatin1String(nombre));
    l->setToolTip(ayuda);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(255, 255, 255));
    l->setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.4);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Builds the panel and its labels once, still without texts or positions. The central widget must
// exist by then because it becomes the parent, and the panel stays hidden until
// RellenaCabeceraPrincipal has filled it.
void AAA_PrincipalAdo::construyeCabecera()
{
    sspEntrada = new PanelEntrada(centralWidget());
    sspEntrada->setObjectName(QStringLiteral("sspEntrada"));
    sspEntrada->resize(TwipsAPixeles(this, 6525), TwipsAPixeles(this, 975, true));
    QPalette p = sspEntrada->palette();
    p.setColor(QPalette::Window, QColor(255, 192, 128));
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    sspEntrada->setPalette(p);
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    sspEntrada->setFont(f);
    sspEntrada->hide();

    lblTxNdEjer = etiqueta(sspEntrada, "lblTxNdEjer", QStringLiteral("Ejercicio de Trabajo"));
    lblTxEmp = etiqueta(sspEntrada, "lblTxEmp",
        QStringLiteral("Indica el Nombre de la Empresa con la que se esta trabajando"));
    lblTelefono
        = etiqueta(sspEntrada, "lblTelefono", QStringLiteral("Indica la Versión Actual del Programa"));
    lblTxUsu = etiqueta(sspEntrada, "lblTxUsu", QStringLiteral("Nombre del Usuario que esta seleccionado"));
    lblTxHora = etiqueta(sspEntrada, "lblTxHora", QStringLiteral("Indica la fecha y hora del sistema"));

    connect(sspEntrada, &PanelEntrada::soltado, this, &AAA_PrincipalAdo::guardaSitioPanel);
    // The menu is looked up when the signal arrives, not when connecting, so construyeMenu may run
    // after this method but must have run before the first request.
    connect(sspEntrada, &PanelEntrada::pideColores, this, [this](const QPoint& p) { xxxColores->popup(p); });
}

// Refreshes the whole header, and the order matters: texts fix the label sizes, the sizes fix the
// positions, and only then do the stored look and the menu states follow. It can be called again
// at any time after both the header and the menu are built.
void AAA_PrincipalAdo::RellenaCabeceraPrincipal()
{
    sspEntrada->hide();
    const TextosCabecera t = LeeTextosCabecera();
    // The texts are held as references into t, which has to outlive the loop.
    const struct {
        QLabel* l;
        const QString& texto;
    } textos[] = { { lblTxEmp, t.lblTxEmp }, { lblTxUsu, t.lblTxUsu }, { lblTxHora, t.lblTxHora },
        { lblTelefono, t.lblTelefono }, { lblTxNdEjer, t.lblTxNdEjer } };
    for (const auto& x : textos) {
        x.l->setText(x.texto);
        // ColocaCabecera works from these sizes, so each label must fit its new text before it is
        // measured.
        x.l->adjustSize();
    }
    sspEntrada->ponCaption(TituloCabecera(Estado().NombrePrograma));

    const QWidget* w = sspEntrada;
    // The layout is computed in twips and converted back to pixels afterwards, so its distances do
    // not depend on the screen's resolution.
    const ColocacionCabecera c
        = ColocaCabecera(enTwips(w, sspEntrada->size()), enTwips(w, lblTxNdEjer->size()),
            enTwips(w, lblTxEmp->size()), enTwips(w, lblTelefono->size()), enTwips(w, lblTxHora->size()));
    lblTxNdEjer->move(enPixeles(w, c.ndEjer));
    lblTxEmp->move(enPixeles(w, c.emp));
    lblTelefono->move(enPixeles(w, c.telefono));
    lblTxUsu->move(enPixeles(w, c.usu));
    lblTxHora->move(enPixeles(w, c.hora));
    for (QLabel* l : { lblTxNdEjer, lblTxEmp, lblTelefono, lblTxUsu, lblTxHora })
        l->show();

    // Applied while the panel is still hidden, so it appears with its stored place and colours
    // already set.
    aplicaAspecto();
    actualizaMenus();
    sspEntrada->show();
}

// Puts the stored look over the current one, key by key. Among the labels only lblTxEmp has keys
// of its own; the others copy its colour and font.
void AAA_PrincipalAdo::aplicaAspecto()
{
    // Without this flag a plain child widget does not fill itself with its palette's Window
    // colour.
    sspEntrada->setAutoFillBackground(true);
    aplicaColor(sspEntrada, QPalette::Window, QStringLiteral("sspEntrada.BackColor"));
    aplicaColor(sspEntrada, QPalette::WindowText, QStringLiteral("sspEntrada.ForeColor"));
    const QWidget* f = centralWidget();
    const std::optional<double> arriba = leeNumero(QStringLiteral("sspEntrada.Top"));
    const std::optional<double> izquierda = leeNumero(QStringLiteral("sspEntrada.Left"));
    // The two coordinates are independent: a missing or wrong one keeps the panel's present value
    // on that axis.
    sspEntrada->move(izquierda ? TwipsAPixeles(f, *izquierda) : sspEntrada->x(),
        arriba ? TwipsAPixeles(f, *arriba, true) : sspEntrada->y());
    aplicaFuente(sspEntrada, QStringLiteral("sspEntrada"));

    aplicaColor(lblTxEmp, QPalette::WindowText, QStringLiteral("lblTxEmp.ForeColor"));
    aplicaFuente(lblTxEmp, QStringLiteral("lblTxEmp"));
    // Copies from lblTxEmp after its own keys have been applied, so this loop must stay below
    // those two calls.
    for (QLabel* l : { lblTxUsu, lblTxNdEjer, lblTelefono, lblTxHora }) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, lblTxEmp->palette().color(QPalette::WindowText));
        l->setPalette(p);
        l->setFont(lblTxEmp->font());
    }
    // The font may have changed, and a label keeps its old size until it is told to adjust.
    for (QLabel* l : { lblTxNdEjer, lblTxEmp, lblTelefono, lblTxUsu, lblTxHora })
        l->adjustSize();
}

// Refreshes just the clock text between full refreshes; the label grows or shrinks in place and
// nothing is laid out again.
void AAA_PrincipalAdo::Timer1_Timer()
{
    lblTxHora->setText(TextoReloj(QDateTime::currentDateTime()));
    lblTxHora->adjustSize();
}

} // namespace velmor
