#pragma once
// The accounting base of a company: the code and text lengths its tables are built
// with, the helpers its builders share, and the creation of every table in the
// order of the base's opening.

#include "core/FunTablas.h"
#include "core/Sesion.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace velmor
{

// What the accounting builders take from the working company's accounting constants
// and settings; the defaults are those of a new company in the 2008 build.
struct MedidasDalVex {
    int longCdCt = 12;
    int longTxCt = 40;
    int longCdSe = 3;
    int longCdDo = 8;
    int longCdAs = 2;
    int longCdCo = 2;
    int longTxCo = 30;
    int longTit1 = 1;
    int longTit2 = 2;
    int longTit3 = 3;
    int longTit4 = 4;
    int longTxTi = 60;
    int comoCdSe = 0;
    int comoDstn = 0;
    // Old-chart build: the 1990 chart from Titulos.Txt, no 2008 transformation.
    bool planViejo = false;
    // The company applies IGIC instead of VAT.
    bool igic = false;
    // The two fiscal years open, two digits each, and their first days.
    QString annoEjerAnte;
    QString annoEjerActu;
    QDate fechaIniEjerAnte;
    QDate fechaIniEjerActu;
    // Accounts of the settings: profit and loss, prohibited movements, differences.
    // Empty: the setting's default account.
    QString ctaPerdiGanan;
    QString ctaMovtosProhibidos;
    QString ctaDescuadres;
    // Path of Titulos.Txt (old-chart build).
    QString ficheroTitulos;

    // The lengths an old-chart company starts with.
    static MedidasDalVex PlanViejo();
};

// Column kinds of the accounting tables; the type word follows the engine.
enum class TipoDalVex { Texto, Memo, Largo, Corto, Simple, Fecha, Moneda, Bit };
QString PalabraTipoDalVex(const Base& base, TipoDalVex tipo);
CampoDef CampoDalVex(const Base& base, const QString& nombre, TipoDalVex tipo, int tamano = 0);
CampoDef CampoTextoDalVex(const Base& base, const QString& nombre, int tamano);
// The semaphore table and its green row, in one transaction.
bool CreaSemaforoDalVex(const Base& base);

// One accounting table: its layout and the fields and key of its default rows.
struct DefTablaDalVex {
    QString tabla;
    QList<CampoDef> campos;
    QList<IndiceDef> indices;
    QString clave = QStringLiteral("RECNO");
    QStringList camposFila = {};
    QStringList camposClaveFila = {};
};
// The default rows, worked out once the table exists; nothing with the error pending.
using FilasDalVex = std::function<std::optional<QList<QVariantList>>()>;
// Builds the table when missing and adds each default row whose key is missing, all
// in one transaction: on any failure nothing stays, the error box is shown (the
// builder shows its own) and the answer is false.
bool CreaTablaDalVex(const Base& base, const DefTablaDalVex& d, const FilasDalVex& filas = {});
// Adds to an existing table the fields and indexes of its layout that it lacks, in the
// caller's transaction; false at the first change that fails.
bool CompletaTablaDalVex(const Base& base, const DefTablaDalVex& d);

// A compact ledger code (one character per level) widened to the title levels.
QString AmpliaCdTitulo(const QString& codigo, const MedidasDalVex& m);
// A ledger code of at most LongTit4 characters carried into the 2008 chart through
// Transforma; unchanged when shorter than LongTit4 or without a usable row.
QString MayorPlan08(const Base& base, const MedidasDalVex& m, const QString& mayor);
// The code followed by zeros and the ending, longitud characters in all; unchanged
// when there is no room for the ending (cabe, where given, then false).
QString RellenaConCeros(const QString& codigo, int longitud, const QString& final, bool* cabe = nullptr);
// The first sub-account ("...0001") of a built-in ledger: widened in the old-chart
// build, carried into the 2008 chart otherwise.
QString CuentaDeMayor(const Base& base, const MedidasDalVex& m, const QString& mayor, bool* cabe = nullptr);

// Builds every missing table of the accounting base with its default rows, in the
// order of the base's opening; tables already there are left as they are. False at
// the first table that could not be built.
bool CreaTablasDalVex(const Base& base, const MedidasDalVex& m);

} // namespace velmor
