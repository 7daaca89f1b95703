/*
 * Places windows from settings kept in twips and writes their place back, with helpers for focus,
 * keys, and the main window's colours and fonts. A placement call works out a centred default from
 * the screen, lets the version check reset the section if needed, and only then reads the values
 * it applies. The save functions write to the same section, named after the window, so that name
 * must not change between opening and closing. The look settings are stored first and then read
 * back, so the control shows what the settings hold.
 */
#include "shell/FunVentanas.h"

#include "core/Estado.h"
#include "platform/Registro.h"
#include "shell/DentroDePantalla.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>
#include <cmath>

namespace velmor {

namespace {

const QString kVersion = QStringLiteral("VERSION");
const QString kTop = QStringLiteral("TOP");
const QString kLeft = QStringLiteral("LEFT");
const QString kWidth = QStringLiteral("WIDTH");
const QString kHeight = QStringLiteral("HEIGHT");

// Rounds to the nearest whole number, halves to the even one.
double redondeaPar(double x)
{
    // std::round takes halves away from zero, so exact halves go another way: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

// Twips per pixel and the screen's size in twips.
struct Pantalla {
    // The starting values hold when there is no screen: 15 twips per pixel is 1440 / 96 dpi, and a
    // size of 0 makes every window with a size count as larger than the screen, so its default
    // corner is 0, 0.
    double tx = 15;
    double ty = 15;
    double ancho = 0;
    double alto = 0;
};

Pantalla pantallaDe(const QWidget* w)
{
    Pantalla p;
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return p;
    // An inch has 1440 twips: 96 dpi gives 15 twips per pixel and 120 dpi gives 12. Both axes are
    // kept apart because their dpi can differ.
    p.tx = 1440.0 / s->logicalDotsPerInchX();
    p.ty = 1440.0 / s->logicalDotsPerInchY();
    p.ancho = s->geometry().width() * p.tx;
    p.alto = s->geometry().height() * p.ty;
    return p;
}

QString nombreVentana(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    // The class name comes with its namespace: "velmor::Ficha" gives "Ficha". With no colon,
    // lastIndexOf returns -1 and the whole name is kept.
    const QString c = QString::fromLatin1(w->metaObject()->className());
    return c.mid(c.lastIndexOf(QLatin1Char(':')) + 1);
}

// A stored number (decimal comma or point); the default when missing or not a number.
double leeNumero(const QString& app, const QString& seccion, const QString& clave, double porDefecto)
{
    QString t = GetSetting(app, seccion, clave).trimmed();
    bool ok = false;
    const double v = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? v : porDefecto;
}

// Numbers of one section, written at once.
void guarda(const QString& app, const QString& seccion, const QList<QPair<QString, double>>& valores)
{
    QList<QPair<QString, QString>> textos;
    // Settings hold whole numbers only: 1234.5 twips is stored as "1235". The version number
    // passes through here too.
    for (const auto& [clave, valor] : valores)
        textos.append({ clave, QString::number(qRound64(valor)) });
    SaveSettings(app, seccion, textos);
}

int aPixeles(double twips, double porPixel)
{
    // 3000 twips at 15 per pixel are 200 pixels.
    return int(std::lround(twips / porPixel));
}

// A window is placed and remembered by its inner area: the frame the window system
// adds (known or not when it opens) never shifts it from one opening to the next.
void ponEsquina(QWidget* w, const QPoint& p)
{
    // setGeometry marks the widget as resized, and Qt then no longer adjusts its size on the first
    // show. The flag is read before the call so that it can be put back.
    const bool redimensionada = w->testAttribute(Qt::WA_Resized);
    w->setGeometry(QRect(p, w->size()));
    // Its own size is still worked out when it shows.
    if (!redimensionada)
        w->setAttribute(Qt::WA_Resized, false);
}

bool minimaOMaxima(const QWidget* w)
{
    // In these states geometry() is not the normal place of the window, so it must not be stored.
    return w->isMinimized() || w->isMaximized();
}

// No stored top or left: the window takes its default place.
bool sinLugar(const QString& app, const QString& seccion)
{
    // leeNumero never returns a stored NaN, so NaN here means missing or unreadable. One of the
    // two missing is enough.
    return std::isnan(leeNumero(app, seccion, kTop, qQNaN())) || std::isnan(leeNumero(app, seccion, kLeft, qQNaN()));
}

// Steps shared by both placements: keep the version, reset the section when it changed
// (true then).
bool controlaVersion(
    const QString& app, const QString& seccion, int version, const QList<QPair<QString, double>>& reinicio)
{
    // With no readable version only the version is written, and any place already stored stays
    // valid. The same version changes nothing. Another one, say 2 stored and 3 asked, replaces the
    // whole section with the version and the defaults.
    bool ok = false;
    const int guardada = GetSetting(app, seccion, kVersion).trimmed().toInt(&ok);
    if (!ok) {
        SaveSetting(app, seccion, kVersion, QString::number(version));
        return false;
    }
    if (guardada == version)
        return false;
    // The section is deleted before the write, so that keys outside the reset list do not survive
    // from the old layout.
    DeleteSetting(app, seccion);
    guarda(app, seccion, QList<QPair<QString, double>> { { kVersion, double(version) } } + reinicio);
    return true;
}

// Main window's look.
QString appAspecto()
{
    return Estado().NombrePrograma;
}
const QString kUlSesion = QStringLiteral("UlSesion");

qint64 numeroColor(const QColor& c)
{
    // Red is the low byte and blue the high one: red 255, green 128, blue 0 gives 255 + 256 * 128
    // = 33023.
    return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue());
}

QColor leeColor(const QString& clave, const QColor& porDefecto)
{
    bool ok = false;
    // The reverse of numeroColor: 33023 gives 255, 128, 0. Text that is no number, negatives and
    // values above 24 bits give the default.
    const qint64 n = GetSetting(appAspecto(), kUlSesion, clave).trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return porDefecto;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

double tamanoPuntos(const QFont& f)
{
    // A font whose size was set in pixels reports -1 points; QFontInfo then gives the size really
    // in use.
    return f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF();
}

void ponColor(QWidget* w, QPalette::ColorRole rol, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(rol, c);
    w->setPalette(p);
}

// Chooses, stores and applies the text colour and font of one control.
void eligeFuente(QWidget* control, const QString& prefijo, QWidget* principal, DialogoComun& dialogo)
{
    // The dialog works on copies. When it is cancelled they still hold the starting values, which
    // are stored and applied all the same.
    QFont fuente = control->font();
    QColor color = control->palette().color(QPalette::WindowText);
    dialogo.ShowFont(fuente, color, principal);

    const QString app = appAspecto();
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    // The size is written with a decimal comma, 8.25 as "8,25", and turned back to a point when
    // read below.
    SaveSettings(app, kUlSesion,
        { { prefijo + QStringLiteral(".ForeColor"), QString::number(numeroColor(color)) },
            { prefijo + QStringLiteral(".Font.Name"), fuente.family() },
            { prefijo + QStringLiteral(".Font.Size"),
                QString::number(tamanoPuntos(fuente)).replace(QLatin1Char('.'), QLatin1Char(',')) },
            { prefijo + QStringLiteral(".Font.Bold"), sn(fuente.bold()) },
            { prefijo + QStringLiteral(".Font.Italic"), sn(fuente.italic()) },
            { prefijo + QStringLiteral(".Font.FontStrikethru"), sn(fuente.strikeOut()) },
            { prefijo + QStringLiteral(".Font.Underline"), sn(fuente.underline()) } });

    ponColor(control, QPalette::WindowText,
        leeColor(prefijo + QStringLiteral(".ForeColor"), control->palette().color(QPalette::WindowText)));
    QFont f = control->font();
    f.setFamily(GetSetting(app, kUlSesion, prefijo + QStringLiteral(".Font.Name"), f.family()));
    QString tamano = GetSetting(app, kUlSesion, prefijo + QStringLiteral(".Font.Size"));
    bool ok = false;
    const double puntos = tamano.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Qt needs a point size above zero, so an unreadable or zero size leaves the control's own.
    if (ok && puntos > 0)
        f.setPointSizeF(puntos);
    auto es = [&](const char* clave) {
        return GetSetting(app, kUlSesion, prefijo + QLatin1String(clave), QStringLiteral("N"))
            == QLatin1String("S");
    };
    f.setBold(es(".Font.Bold"));
    f.setItalic(es(".Font.Italic"));
    f.setStrikeOut(es(".Font.FontStrikethru"));
    f.setUnderline(es(".Font.Underline"));
    control->setFont(f);
}

} // namespace

void ColocaFormulario(QWidget* ventana, int version)
{
    // Sizes are compared in twips, and a window larger than the screen gets 0 instead of a
    // negative corner. The two defaults round differently: 1007 spare twips give a top of 504
    // (503.5 to even) but a left of 503 (floor).
    const Pantalla p = pantallaDe(ventana);
    const double ancho = ventana->width() * p.tx;
    const double alto = ventana->height() * p.ty;
    const double topDefecto = alto > p.alto ? 0 : redondeaPar((p.alto - alto) / 2);
    const double leftDefecto = ancho > p.ancho ? 0 : std::floor(redondeaPar(p.ancho - ancho) / 2);
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = nombreVentana(ventana);
    // This must come before the reads below, because it may delete the section and write the
    // defaults they then find.
    const bool reiniciada = controlaVersion(app, seccion, version, { { kTop, topDefecto }, { kLeft, leftDefecto } });
    const double top = redondeaPar(leeNumero(app, seccion, kTop, topDefecto));
    const double left = redondeaPar(leeNumero(app, seccion, kLeft, leftDefecto));
    ponEsquina(ventana, QPoint(aPixeles(left, p.tx), aPixeles(top, p.ty)));
    // After a reset the section already holds a top and a left, so sinLugar alone would take the
    // default place for a stored one.
    LugarPorDefecto(ventana, reiniciada || sinLugar(app, seccion));
    MantenDentroDePantalla(ventana);
}

void GrabaPosicionForm(QWidget* ventana)
{
    // A hidden window is not stored, so this has to be called before the window is hidden.
    if (!ventana->isVisible() || minimaOMaxima(ventana))
        return;
    const Pantalla p = pantallaDe(ventana);
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = nombreVentana(ventana);
    // geometry() leaves out the frame, matching the setGeometry used on opening; frameGeometry()
    // would move the window by its frame at every round.
    guarda(app, seccion, { { kTop, ventana->geometry().y() * p.ty }, { kLeft, ventana->geometry().x() * p.tx } });
}

void ColocaFormularioConTamano(QWidget* ventana, int version)
{
    const Pantalla p = pantallaDe(ventana);
    const double ancho = redondeaPar(ventana->width() * p.tx);
    const double alto = redondeaPar(ventana->height() * p.ty);
    const double topDefecto = alto > p.alto ? 0 : redondeaPar((p.alto - alto) / 2);
    const double leftDefecto = ancho > p.ancho ? 0 : redondeaPar((p.ancho - ancho) / 2);
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = nombreVentana(ventana);
    const bool reiniciada = controlaVersion(app, seccion, version,
        { { kTop, topDefecto }, { kLeft, leftDefecto }, { kWidth, ancho }, { kHeight, alto } });
    // The version has been dealt with by now; only the geometry of a minimised or maximised window
    // is left alone.
    if (minimaOMaxima(ventana))
        return;
    const double top = leeNumero(app, seccion, kTop, topDefecto);
    const double left = leeNumero(app, seccion, kLeft, leftDefecto);
    // NaN tells a missing size from a stored one. A reset writes the current size too, so the test
    // below also needs reiniciada to tell that from a size the user left.
    const double w = leeNumero(app, seccion, kWidth, qQNaN());
    const double h = leeNumero(app, seccion, kHeight, qQNaN());
    const bool guardado = !reiniciada && (!std::isnan(w) || !std::isnan(h));
    ventana->setGeometry(aPixeles(left, p.tx), aPixeles(top, p.ty), aPixeles(std::isnan(w) ? ancho : w, p.tx),
        aPixeles(std::isnan(h) ? alto : h, p.ty));
    // A size stored at a close is the one the window opens at, whatever its content asks.
    if (guardado)
        TamanoGuardado(ventana);
    LugarPorDefecto(ventana, reiniciada || sinLugar(app, seccion));
    MantenDentroDePantalla(ventana);
}

void GrabaPosicionYTamanoForm(QWidget* ventana)
{
    if (minimaOMaxima(ventana))
        return;
    const Pantalla p = pantallaDe(ventana);
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = nombreVentana(ventana);
    guarda(app, seccion,
        { { kWidth, ventana->width() * p.tx }, { kHeight, ventana->height() * p.ty },
            { kTop, ventana->geometry().y() * p.ty }, { kLeft, ventana->geometry().x() * p.tx } });
}

QShortcut* TeclaDeVentana(QWidget* ventana, int tecla, const std::function<void()>& accion)
{
    QList<QKeySequence> teclas;
    // The three bits of m stand for Shift, Ctrl and Alt: m = 5 is Shift+Alt. A key sequence
    // matches its exact modifiers only, so all eight combinations are registered.
    for (int m = 0; m < 8; ++m) {
        Qt::KeyboardModifiers mod;
        mod.setFlag(Qt::ShiftModifier, m & 1);
        mod.setFlag(Qt::ControlModifier, m & 2);
        mod.setFlag(Qt::AltModifier, m & 4);
        teclas << QKeySequence(QKeyCombination(mod, Qt::Key(tecla)));
    }
    auto* atajo = new QShortcut(ventana);
    atajo->setKeys(teclas);
    // The window owns the shortcut and is the context of the connection, so the action cannot run
    // once the window is destroyed.
    QObject::connect(atajo, &QShortcut::activated, ventana, accion);
    return atajo;
}

void PonFocoYEntra(QWidget* caja, const std::function<void()>& entra)
{
    // Read before setFocus, which would make it true. In an active window a box that newly gets
    // the focus receives a FocusIn event, and running the step here as well would do it twice.
    const bool tenia = caja->hasFocus();
    caja->setFocus(Qt::OtherFocusReason);
    if (tenia || !caja->window()->isActiveWindow())
        entra();
}

bool EntradaPropia(const QEvent* e)
{
    // The cast is unchecked: callers must pass a focus event.
    const auto r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

QToolButton* BotonDibujo(QWidget* padre, const QIcon& icono, const QString& ayuda)
{
    auto* b = new QToolButton(padre);
    // A tool button takes the focus from the Tab key only by default; StrongFocus adds the click.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIcon(icono);
    b->setToolTip(ayuda);
    return b;
}

bool TragaEscape(QKeyEvent* e)
{
    // The Cancel match covers platforms where another key combination also means cancel.
    if (e->key() != Qt::Key_Escape && !e->matches(QKeySequence::Cancel))
        return false;
    e->accept();
    return true;
}

void DesmarcaOpcion(QRadioButton* o)
{
    // Qt does not let the checked button of an exclusive group be unchecked, so the exclusivity is
    // lifted for the moment of clearing.
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

qint16 DimeAltoBandaAzul()
{
    const QString app = QStringLiteral("Velmor");
    const QString seccion = QStringLiteral("Cualquiera");
    const QString clave = QStringLiteral("AltoBandaAzulPantalla");
    // The first call stores the default, so the entry exists from then on.
    if (GetSetting(app, seccion, clave).isEmpty())
        SaveSetting(app, seccion, clave, QStringLiteral("450"));
    bool ok = false;
    const int v = GetSetting(app, seccion, clave).trimmed().toInt(&ok);
    // The value must fit 16 bits: "40000" or text gives 450, which is 30 pixels at 15 twips each.
    return ok && v >= -32768 && v <= 32767 ? qint16(v) : qint16(450);
}

QColor DialogoComun::ShowColor(const QColor& inicial, QWidget* padre)
{
    // A cancelled dialog returns an invalid colour.
    const QColor c = QColorDialog::getColor(inicial, padre);
    return c.isValid() ? c : inicial;
}

void DialogoComun::ShowFont(QFont& fuente, QColor& color, QWidget* padre)
{
    // The dialog lists installed faces and whole sizes only: it starts on the face that
    // stands in for a substituted name (Arial) and on the nearest size, and when these
    // are what the user leaves chosen the font keeps its own name and size.
    QFont inicial = fuente;
    const QString cara = QFontInfo(fuente).family();
    const double puntos = tamanoPuntos(fuente);
    inicial.setFamily(cara);
    // 8.25 starts the dialog at 8, and never below 1, since Qt needs a positive size.
    inicial.setPointSize(qMax(1, qRound(puntos)));
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, inicial, padre);
    // The colour is the font dialog's last step: cancelled there, nothing more is asked.
    if (!ok)
        return;
    if (f.family() == cara)
        f.setFamily(fuente.family());
    // With 8.25 opened as 8, an answer of 8 gives back 8.25, while 10 stays 10.
    if (f.pointSizeF() == inicial.pointSizeF())
        f.setPointSizeF(puntos);
    fuente = f;
    color = ShowColor(color, padre);
}

void PersonalizaPantallaPrincipal(int item, QWidget* principal, DialogoComun* dialogo)
{
    DialogoComun propio;
    // A caller can pass its own dialogs; otherwise the standard ones serve for this call.
    DialogoComun& d = dialogo ? *dialogo : propio;
    auto* panel = principal->findChild<QWidget*>(QStringLiteral("sspEntrada"));
    auto* datos = principal->findChild<QWidget*>(QStringLiteral("lblTxEmp"));
    switch (item) {
    case 0: {
        if (!panel)
            return;
        const QColor c = d.ShowColor(panel->palette().color(QPalette::Window), principal);
        SaveSetting(
            appAspecto(), kUlSesion, QStringLiteral("sspEntrada.BackColor"), QString::number(numeroColor(c)));
        // A plain child widget does not paint its Window colour unless it fills its background.
        panel->setAutoFillBackground(true);
        ponColor(panel, QPalette::Window,
            leeColor(QStringLiteral("sspEntrada.BackColor"), panel->palette().color(QPalette::Window)));
        break;
    }
    case 2:
        if (panel)
            eligeFuente(panel, QStringLiteral("sspEntrada"), principal, d);
        break;
    case 3:
        if (!datos)
            return;
        eligeFuente(datos, QStringLiteral("lblTxEmp"), principal, d);
        // Only lblTxEmp has stored settings; these labels copy its colour and font, and a missing
        // one is skipped.
        for (const char* nombre : { "lblTxUsu", "lblTxNdEjer", "lblTelefono", "lblTxHora" }) {
            if (auto* l = principal->findChild<QWidget*>(QLatin1String(nombre))) {
                ponColor(l, QPalette::WindowText, datos->palette().color(QPalette::WindowText));
                l->setFont(datos->font());
            }
        }
        break;
    default:
        break;
    }
}

} // namespace velmor
