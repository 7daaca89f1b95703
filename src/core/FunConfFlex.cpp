/*
 * Lets the user edit the stored column layout of a grid. CargaFlexElegido reads a layout into an
 * array, FilasDeDisposicion turns it into rows of text, TeclaConfFlex and the Valida functions
 * control what is typed, and ConstruyeDisposicion writes the rows back in their new order. Rows
 * count from 1 and positions from 0, so a column that has not moved has its row number less one as
 * its order. ValidaOrdenColumnas must pass before ConstruyeDisposicion, which takes each order as
 * a place in the array without checking it.
 */
#include "core/FunConfFlex.h"

#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

namespace velmor {

namespace {

// Used as the default when reading, so that a missing setting can be told from an empty one.
const QString kSinDato = QStringLiteral("¼¼¼¼");

std::optional<int> entero(const QString& s)
{
    // The whole text must be a number: " 12 " gives 12, while "12a" and empty text give nothing.
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Pads with zeros but does not cut: 7 at width 3 is "007", and 1234 stays "1234".
QString cifras(int n, int ancho) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')); }

// For faults the user cannot accept. It gives false so that a rule can show the box and fail in
// one return.
bool firme(const QString& mensaje)
{
    MuestraCaja(SaltosDeLinea(4) + mensaje + SaltosDeLinea(6), vbExclamation, mensaje);
    return false;
}

// For doubtful values: 'Yes' accepts the value and the rule passes. The second button, 'No', is
// the default, so a hasty Enter does not accept it.
bool pregunta(const QString& mensaje, const QString& titulo)
{
    return MuestraCaja(SaltosDeLinea(4) + mensaje + SaltosDeLinea(4) + QStringLiteral("Pulsar 'Si' para Aceptar la Diferencia")
                           + SaltosDeLinea(1) + QStringLiteral("Pulsar 'No' para Repetir Introducción.") + SaltosDeLinea(6),
                       vbYesNo + vbExclamation + vbDefaultButton2, titulo)
           == vbYes;
}

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QStringList ListaDeFlex()
{
    QStringList r;
    const auto valores = GetAllSettings(Estado().CodigoAplicacion(),
                                        Estado().KeyEmpActiva + QStringLiteral("_AliasDeFlex"));
    for (const auto& v : valores)
        r << v.first.toUpper();
    return r;
}

CargaFlex CargaFlexElegido(const QString& entrada, ArrayDtsCol& a, QString& alias)
{
    const QString aplica = Estado().CodigoAplicacion().toUpper();
    auto lee = [&](const char* clave, const QString& porDefecto) {
        return GetSetting(aplica, entrada, QLatin1String(clave), porDefecto);
    };
    if (lee("DEFINIDO", QStringLiteral("NO")) == QLatin1String("NO"))
        return CargaFlex::NoDefinido;
    // The default is negative, so a missing count is refused by the same test as a bad one.
    const auto total = entero(lee("NDCOLTOTAL", QStringLiteral("-33")));
    const QString version = lee("VERSION", kSinDato);
    const QString fijas = lee("NDCOLFIJAS", kSinDato);
    // A layout without its count, version or fixed columns cannot be shown.
    if (!total || *total < 0 || version == kSinDato || !entero(fijas))
        return CargaFlex::Inutilizable;
    // The caller's alias and array are written only from here on, so a refused layout leaves them
    // as they were. With company "01", the entry "01_VENTAS" gets the alias "VENTAS".
    alias = entrada;
    const QString prefijo = Estado().KeyEmpActiva + QLatin1Char('_');
    if (alias.startsWith(prefijo, Qt::CaseInsensitive))
        alias = alias.mid(prefijo.size());
    a = ArrayDtsCol();
    a.redimensiona(*total + 1);
    // Row -1 carries the version and row 0 the fixed columns and alias; the columns themselves
    // start at row 1. Both are filled before the array is handed over.
    a.fila(-1) = {version, QString(), QString()};
    a.fila(0) = {fijas, alias, QString()};
    GetPutArrayFlexGrid(QStringLiteral("G"), a);
    return CargaFlex::Cargado;
}

void AvisaFlexNoUtilizado(const QString& nombre)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El MsFlexGrid <") + nombre + QStringLiteral("> aun no ha sido")
                    + SaltosDeLinea(1) + QStringLiteral("utilizado, por lo tanto, es imposible modificarlo")
                    + SaltosDeLinea(4),
                vbInformation, QStringLiteral("Imposible Modificar un FlexGrid no Utilizado"));
}

void AvisaSinFlex()
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("En este puesto aún no se ha empezado") + SaltosDeLinea(2)
                    + QStringLiteral("a trabajar con ningun Flex, por lo") + SaltosDeLinea(2)
                    + QStringLiteral("tanto, no hay Flex que modificar.") + SaltosDeLinea(4),
                vbInformation, QStringLiteral("En este PC, no se ha iniciado el trabajo con ningun Flex"));
}

QString AjusteDeTitulo(const QString& titulo)
{
    // The leading mark of the title holds the alignment: '<' is left (I), '>' right (D), and
    // anything else, even no mark, is centred (C).
    if (titulo.startsWith(u'<'))
        return QStringLiteral("I");
    if (titulo.startsWith(u'>'))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

QString TituloSinAjuste(const QString& titulo)
{
    QString t = titulo;
    // Undoes what ConstruyeDisposicion adds, one mark in front and one separator behind:
    // "<Nombre|" gives "Nombre". The test for empty text must come first, as front() needs a
    // character.
    if (!t.isEmpty() && QStringLiteral("^<>").contains(t.front()))
        t.remove(0, 1);
    if (t.endsWith(u'|'))
        t.chop(1);
    return t;
}

QList<FilaConfFlex> FilasDeDisposicion(const ArrayDtsCol& a)
{
    QList<FilaConfFlex> r;
    for (int i = 1; i <= a.ultima(); ++i) {
        const FilaDtsCol& f = a.fila(i);
        // The starting order is the present position, so the third column gets "002". A number
        // that cannot be read becomes 0.
        r << FilaConfFlex{QStringLiteral("OLD"), cifras(entero(f.e1).value_or(0), 3), cifras(i - 1, 3),
                          TituloSinAjuste(f.e2), cifras(entero(f.e3).value_or(0), 4), AjusteDeTitulo(f.e2)};
    }
    return r;
}

bool ValidaOrden(int fila, const QString& posicion, int fijas, int columnas)
{
    // An unreadable order counts as 0. With 2 fixed columns out of 6, rows 1 and 2 must keep
    // orders 0 and 1, and rows 3 to 6 may take 2 to 5. Repeated orders are left to
    // ValidaOrdenColumnas, which sees all the rows.
    const int p = entero(posicion).value_or(0);
    if (fila <= fijas && p != fila - 1)
        return firme(QStringLiteral("Para las Columnas Fijas, no debe cambiarse el ORDEN"));
    if (fila > fijas && p <= fijas - 1)
        return firme(QStringLiteral("El Orden incado, pertenece a una Columna Fija"));
    if (fila > fijas && p > columnas - 1)
        return firme(QStringLiteral("El Orden no debe ser superior al Nº de Columnas"));
    return true;
}

bool ValidaAncho(const QString& ancho)
{
    const int w = entero(ancho).value_or(0);
    if (w < 0) {
        const QString m = QStringLiteral("El ancho de la columna no debe ser negativo");
        return pregunta(m, m);
    }
    // A width of 0 passes without a question, as does 100 or more.
    if (w >= 1 && w <= 99) {
        const QString m = QStringLiteral("Anchos entre 1 y 99 (inclusives), están prohibidos");
        return pregunta(m, m);
    }
    return true;
}

bool ValidaAjuste(const QString& ajuste)
{
    if (ajuste == QLatin1String("C") || ajuste == QLatin1String("I") || ajuste == QLatin1String("D"))
        return true;
    // If the user accepts an unknown letter, ConstruyeDisposicion centres the column.
    return pregunta(QStringLiteral("Las Columnas debe de ajustarse a:") + SaltosDeLinea(1)
                        + QStringLiteral("'I'zquierda, 'D'erecha o 'C'entro"),
                    QStringLiteral("Ajuste Desconocido"));
}

bool ValidaCelda(int fila, int columna, const FilaConfFlex& f, int fijas, int columnas)
{
    switch (columna) {
    case cfOrdenPanta: return ValidaOrden(fila, f.orden, fijas, columnas);
    case cfAncho: return ValidaAncho(f.ancho);
    case cfAjuste: return ValidaAjuste(f.ajuste);
    default: return true;
    }
}

int ValidaLinea(int fila, const FilaConfFlex& f, int fijas, int columnas)
{
    // Stops at the first column that fails, so the user gets one box at a time and the caller
    // knows which cell to return to. The loop relies on the order of the column constants.
    for (int c = cfOrdenPanta; c <= cfAjuste; ++c)
        if (!ValidaCelda(fila, c, f, fijas, columnas))
            return c;
    return -1;
}

int ValidaOrdenColumnas(const QList<FilaConfFlex>& filas)
{
    const int n = int(filas.size());
    auto avisa = [](const QString& m) {
        MuestraCaja(SaltosDeLinea(4) + m + SaltosDeLinea(3), vbExclamation,
                    QStringLiteral("ERROR POSICION DE COLUMNAS"));
    };
    // With n orders all within 0 to n - 1, a repeated one must leave another position free, so
    // looking for gaps also finds duplicates. Orders 0, 2, 2 leave position 1 free and return 2.
    // The first loop returns the faulty row instead; both count from 1, which keeps 0 for success.
    QList<bool> ocupada(n, false);
    for (int r = 0; r < n; ++r) {
        const auto p = entero(filas[r].orden);
        if (!p || *p < 0 || *p > n - 1) {
            avisa(QStringLiteral("Existe/n Valor Posición de Columna/s Erroneo/s"));
            return r + 1;
        }
        ocupada[*p] = true;
    }
    for (int s = 0; s < n; ++s) {
        if (!ocupada[s]) {
            avisa(QStringLiteral("Existe/n Columna/s MAL Ordenada/s"));
            return s + 1;
        }
    }
    return 0;
}

void ConstruyeDisposicion(ArrayDtsCol& a, const QList<FilaConfFlex>& filas, const QString& fijas, const QString& alias)
{
    const int n = int(filas.size());
    a.redimensiona(n);
    // Only the third field of row 0 is carried over; row -1, with the version, is not written
    // here.
    a.fila(0) = {cifras(entero(fijas).value_or(0), 3), alias, a.fila(0).e3};
    for (const FilaConfFlex& f : filas) {
        const int p = entero(f.orden).value_or(0);
        const QString marca = f.ajuste == QLatin1String("I")   ? QStringLiteral("<")
                              : f.ajuste == QLatin1String("D") ? QStringLiteral(">")
                                                               : QStringLiteral("^");
        QString titulo = marca + f.titulo;
        // The separator goes between columns, so the one in last position has none. This depends
        // on the new position, not on the row: order "002" fills row 3 of the array, wherever it
        // stood before.
        if (p != n - 1)
            titulo += u'|';
        a.fila(p + 1) = {f.colPgm, titulo, f.ancho};
    }
}

// Returns the whole new text of the cell, or nothing when the key is refused. In a new cell the
// key replaces the text, so the length limits apply only when adding: "12" and '3' give "123", and
// a fourth digit is refused.
std::optional<QString> TeclaConfFlex(int columna, bool filaFija, bool celdaNueva, const QString& texto, QChar tecla)
{
    int k = tecla.unicode();
    if (FiltraTeclaTexto(k) == 0 || columna < cfOrdenPanta)
        return std::nullopt;
    QChar c(k);
    switch (columna) {
    case cfOrdenPanta:
        if (filaFija || !esDigito(c) || (!celdaNueva && texto.size() >= 3))
            return std::nullopt;
        break;
    case cfTitulo:
        // "|" would split the column in two.
        if (filaFija || c == u'|')
            return std::nullopt;
        // Only the first letter of a title is put in capitals; the rest stay as typed.
        if (texto.isEmpty() || celdaNueva)
            c = c.toUpper();
        break;
    case cfAncho:
        if (!esDigito(c) || (!celdaNueva && texto.size() >= 4))
            return std::nullopt;
        break;
    case cfAjuste:
        c = c.toUpper();
        if (c != u'I' && c != u'C' && c != u'D')
            return std::nullopt;
        // The alignment is a single letter, so the key replaces the old one even when the cell is
        // not new.
        return QString(c);
    default: return std::nullopt;
    }
    return celdaNueva ? QString(c) : texto + c;
}

QString NormalizaOrden(const QString& texto)
{
    const auto n = entero(texto);
    // Brings typed text to the form FilasDeDisposicion uses: "7" becomes "007", and an empty cell
    // "000".
    return n ? cifras(*n, 3) : QStringLiteral("000");
}

QString NormalizaAncho(const QString& texto)
{
    const auto n = entero(texto);
    return n ? cifras(*n, 4) : QStringLiteral("0000");
}

} // namespace velmor
