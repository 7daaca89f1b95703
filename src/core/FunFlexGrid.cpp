/*
 * Keeps grid layouts in the settings of the application, one section for each company and grid
 * alias. GnArrayFlexDefecto builds the default layout and hands it to GetPutArrayFlexGrid, which
 * either fills the array from the stored layout or stores the array, and in both cases registers
 * the section in the company's list and works out the total width. Row -1 of the array carries the
 * version, row 0 the fixed columns, alias and width, and rows 1 onward the columns. DiIndiceColPgm
 * and DiColPgm look columns up in an array already filled.
 */
#include "core/FunFlexGrid.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace velmor {

namespace {

// Written in mixed case, while leeSeccion gives its keys in capitals; lookups there need
// toUpper().
const QString kEmpresa = QStringLiteral("Empresa");
const QString kVersion = QStringLiteral("VERSION");
const QString kDefinido = QStringLiteral("DEFINIDO");
const QString kNdColTotal = QStringLiteral("NDCOLTOTAL");
const QString kAliasDeFlex = QStringLiteral("AliasDeFlex");
// Put in place of an element whose key is not stored; it is not a number, so a missing width adds
// 0 to the total.
const QString kSinDato = QStringLiteral("¼¼¼¼");

QString cuatroCifras(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
QString sufijo(int columna) { return QStringLiteral("%1").arg(columna, 3, 10, QLatin1Char('0')); }

std::optional<int> entero(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The keys of a section, by upper-cased name.
QHash<QString, QString> leeSeccion(const QString& aplica, const QString& seccion)
{
    QHash<QString, QString> r;
    for (const auto& [clave, valor] : GetAllSettings(aplica, seccion))
        r.insert(clave.toUpper(), valor);
    return r;
}

void avisaTrozo(const QString& seccion, const QString& aplica, const QString& trozo)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Definición de formato en la presentacion") + SaltosDeLinea(1)
                    + QStringLiteral("de las Lineas en pantalla del MsFlexGrid") + SaltosDeLinea(1)
                    + QStringLiteral("<") + seccion + QStringLiteral("> de la Aplicación <") + aplica
                    + QStringLiteral(">,") + SaltosDeLinea(1) + QStringLiteral("el parámetro pasado NO ES CORRECTO.")
                    + SaltosDeLinea(1) + QStringLiteral("Error en el Trozo '") + trozo + QStringLiteral("'.")
                    + SaltosDeLinea(4) + QStringLiteral("Programa en procedimiento 'GetPutArrayFlexGrid'")
                    + SaltosDeLinea(3),
                vbCritical, QStringLiteral("ERROR PROGRAMA: ESTRUCTURA PARAMETRO NO CORRECTA"));
}

// Writes the settings of one call, a section's keys at once; the first refused write is
// reported once.
class Escritor {
public:
    explicit Escritor(const QString& aplica) : m_aplica(aplica) {}
    void graba(const QString& seccion, const QList<QPair<QString, QString>>& valores)
    {
        // The write comes before m_avisado in the condition, so later sections are still written
        // after a failure and only the message is held back.
        if (valores.isEmpty() || SaveSettings(m_aplica, seccion, valores) || m_avisado)
            return;
        m_avisado = true;
        PonErr(E_FAIL_, QStringLiteral("GetPutArrayFlexGrid"),
               QStringLiteral("No se puede grabar <") + valores.first().first + QStringLiteral("> en <") + seccion
                   + QStringLiteral("> del registro"));
        MuestraErrorProducido();
    }

private:
    QString m_aplica;
    bool m_avisado = false;
};

} // namespace

void GetPutArrayFlexGrid(const QString& modoPedido, ArrayDtsCol& a)
{
    QString modo = modoPedido.toUpper();
    const QString aplica = Estado().CodigoAplicacion();
    const QString empresa = Estado().KeyEmpActiva;
    const QString version = a.fila(-1).e1;
    const QString seccion = empresa + QLatin1Char('_') + a.fila(0).e2;
    Escritor escribe(aplica);

    // A layout of another program version, or one not completely stored, is replaced.
    QHash<QString, QString> guardado = leeSeccion(aplica, seccion);
    // A section is stale when it has both Empresa and VERSION but another version, or when either
    // is missing and it holds more than one key. An empty section is not stale, as there is
    // nothing to delete, but it is not current either.
    const bool caduca = !guardado.contains(kEmpresa.toUpper())
                            ? guardado.size() > 1
                            : (guardado.contains(kVersion) ? guardado.value(kVersion) != version : guardado.size() > 1);
    const bool vigente = guardado.contains(kEmpresa.toUpper()) && guardado.contains(kVersion)
                         && guardado.value(kVersion) == version;
    if (caduca) {
        DeleteSetting(aplica, seccion);
        guardado.clear();
    }
    // Without a current layout the array passed in is stored whatever mode was asked, so a first
    // run with G writes the defaults.
    if (!vigente)
        modo = QStringLiteral("P");

    qint64 total = 285;
    if (guardado.value(kDefinido, QStringLiteral("NO")) != QLatin1String("NO") && modo != QLatin1String("P")) {
        // NDCOLTOTAL holds the index of the last column counted from 0, hence the + 1: 0004 means
        // five columns. When it cannot be read, the array keeps its size.
        const int columnas = entero(guardado.value(kNdColTotal)).value_or(a.ultima() - 1) + 1;
        a.redimensiona(columnas);
        for (int k = 1; k <= a.ultima(); ++k) {
            FilaDtsCol& f = a.fila(k);
            f = FilaDtsCol();
            const QString s = sufijo(k - 1);
            for (auto [trozo, elemento] : {std::pair{QStringLiteral("COLPGM"), &f.e1},
                                           std::pair{QStringLiteral("TITULO"), &f.e2},
                                           std::pair{QStringLiteral("ANCHO"), &f.e3}}) {
                const auto it = guardado.constFind(trozo + s);
                if (it == guardado.constEnd()) {
                    avisaTrozo(seccion, aplica, trozo);
                    *elemento = kSinDato;
                } else {
                    *elemento = *it;
                }
            }
            total += entero(f.e3).value_or(0);
        }
    } else {
        QList<QPair<QString, QString>> valores;
        for (int k = 1; k <= a.ultima(); ++k) {
            const FilaDtsCol& f = a.fila(k);
            const QString s = sufijo(k - 1);
            valores << qMakePair(QStringLiteral("COLPGM") + s, f.e1) << qMakePair(QStringLiteral("TITULO") + s, f.e2)
                    << qMakePair(QStringLiteral("ANCHO") + s, f.e3);
            total += entero(f.e3).value_or(0);
        }
        valores << qMakePair(QStringLiteral("NDCOLFIJAS"), a.fila(0).e1)
                << qMakePair(kNdColTotal, cuatroCifras(a.ultima() - 1)) << qMakePair(kDefinido, QStringLiteral("SI"))
                << qMakePair(kVersion, version) << qMakePair(kEmpresa, empresa);
        escribe.graba(seccion, valores);
    }

    // The alias list of the company; the older list without company goes.
    const auto antiguos = GetAllSettings(aplica, kAliasDeFlex);
    const bool tieneAlias = std::any_of(antiguos.cbegin(), antiguos.cend(), [&](const auto& p) {
        return p.first.compare(a.fila(0).e2, Qt::CaseInsensitive) == 0;
    });
    // The whole old list is deleted, not just this alias, and only when it has another entry
    // besides.
    if (tieneAlias && antiguos.size() > 1)
        DeleteSetting(aplica, kAliasDeFlex);
    escribe.graba(empresa + QLatin1Char('_') + kAliasDeFlex, { { seccion, seccion } });

    // Adds 2 for each column to the starting 285 and the widths: columns of 1000, 500 and 700 give
    // 285 + 2200 + 6, so 2491.
    a.fila(0).e3 = cuatroCifras(total + 2 * qint64(a.ultima()));
}

void GnArrayFlexDefecto(ArrayDtsCol& a, const char* version, const char* fijas, const char* alias,
    std::initializer_list<std::pair<const char*, const char*>> columnas, const QString& modo)
{
    a = ArrayDtsCol();
    a.fila(-1) = { QString::fromLatin1(version), QString(), QString() };
    a.fila(0) = { QString::fromLatin1(fijas), QString::fromLatin1(alias), QStringLiteral("0000") };
    int n = 0;
    // Columns are numbered in list order from 0, so in the default layout the program number and
    // the grid column match.
    for (const auto& [titulo, ancho] : columnas)
        a.anade(QString::number(n++), QString::fromUtf8(titulo), QString::fromLatin1(ancho));
    // Only a capital P forces the defaults over a stored layout; other texts, a small p included,
    // ask for G.
    GetPutArrayFlexGrid(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

int DiIndiceColPgm(const ArrayDtsCol& a, int colPgm)
{
    // Compares as numbers, so 007 matches 7 and a text that is not a number matches nothing. The
    // first match wins, and the - 1 turns the row into the grid column.
    for (int k = 1; k <= a.ultima(); ++k)
        if (entero(a.fila(k).e1) == colPgm)
            return k - 1;
    return -1;
}

QVariant DiColPgm(const ArrayDtsCol& a, int columna, int que)
{
    if (que < 0 || que > 2) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Función 'DiColPgm': El dato pedido en") + SaltosDeLinea(1)
                        + QStringLiteral("parametro 3, no previsto. De momento,") + SaltosDeLinea(1)
                        + QStringLiteral("solo los siguientes valores:") + SaltosDeLinea(2)
                        + QStringLiteral("      0 = NºColPgm (No del Grid)") + SaltosDeLinea(1)
                        + QStringLiteral("      1 = Titulo de la Columna") + SaltosDeLinea(1)
                        + QStringLiteral("      2 = Ancho en Pantalla") + SaltosDeLinea(3)
                        + QStringLiteral("CANCELO PROGRAMA"),
                    vbCritical, QStringLiteral("Funcion 'DICOLPGM': Pedido valor NO previsto"));
        TerminaPrograma();
    }
    // Grid column c lives in row c + 1, so the last valid column is ultima() - 1; outside the
    // range the answer is an invalid QVariant.
    if (columna < 0 || columna + 1 > a.ultima())
        return {};
    const FilaDtsCol& f = a.fila(columna + 1);
    if (que == 1)
        return f.e2;
    // A text that cannot be read as a number gives an invalid QVariant rather than 0.
    const auto n = entero(que == 0 ? f.e1 : f.e3);
    return n ? QVariant(*n) : QVariant();
}

} // namespace velmor
