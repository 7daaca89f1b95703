#pragma once
// A property ready for its balance settlement: property 001 (and 002 without its own
// account), section 001, the result title 1292 and its account, the property's own
// (4202001, tax id H12345678 in the directory) and fund-provision (1172001)
// accounts, the settlement counter "LQ", owners 001 and 002, the layout base with
// the base model of "BalLiqLis" and the scratch base.

#include "LecturaPdf.h"
#include "PruebaFraHonor.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "platform/Impresora.h"
#include "settlement/FunBalLiq.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace velmor::prueba
{

inline bool PreparaBalLiq(EntornoPrueba& e, SesionPrueba& s)
{
    return DesdePlantilla(e, s, QStringLiteral("balliq"), [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFraHonor(e, s))
            return false;
        Constantes().NdDeciMonedaBase = 2;
        Constantes().MascaraImporte = MascaraDeImporte(2);
        Estado().DiscoDalVex = QStringLiteral("D");
        Estado().DiscoComodos = QStringLiteral("D");
        PonSembradoresModelos({});
        if (!CreaBaseListPrueba() || !AbreBaseListaTbq(QStringLiteral("D"), false) || !(copiadas || GeneraModeloBalLiqLis("BALLIQLIS", "00", 2))
            || !AbreBaseComodos())
            return false;
        if (copiadas)
            return true;
        const Base d = DalVex();
        return Ejecuta(d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES ('1292', 'PERDIDAS Y GANANCIAS', 'P')")
            && Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
                    + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('LQ', 'Liquidaciones', 'S', 'N', 0, 0)")
            && AltaFinca("001", { { "SeConFin", "001" } }) && AltaFinca("002")
            && AltaCuentaFinca("4202001", "COMUNIDAD UNO", "BANCO UNO", CccValido(), "H12345678")
            && AltaCuentaFinca("1172001", "PROVISION UNO") && AltaCuentaFinca("1292001", "RESULTADO UNO")
            && AltaSeccion("001", "SECCION UNO") && AltaPropietario("001", "001", "PROPIETARIO UNO")
            && AltaPropietario("001", "002", "PROPIETARIO DOS");
    });
}

inline EntradaBalLiq EntradaPrueba()
{
    EntradaBalLiq e;
    e.cdFin = "001";
    e.cdSe = "001";
    e.mayorPG = "1292";
    e.mayorGtos = "4202";
    e.mayorIngr = "1172";
    e.fechaIni = "01/01/2024";
    e.fechaFin = "31/03/2024";
    e.modelo = "00";
    return e;
}

// A movement as the accounting left it; its Recno, 0 on failure.
inline qint32 AltaMovtoBalLiq(const QString& cdCt, const QDate& chafe, const QString& pts, const QString& doh,
    const QString& cdSe = "001", const QString& cSiCan = "P", const QString& txCo = "MOVIMIENTO")
{
    const Base d = DalVex();
    if (!Ejecuta(d,
            "INSERT INTO " + d.tabla("Movtos")
                + " (CdCt, CdSe, Chafe, Pts, DoH, CSiCan, TxCo, CdDo, NdAs) VALUES (?, ?, ?, ?, ?, ?, ?, 'DOC', 1)",
            { cdCt, cdSe, chafe, QVariant::fromValue(*Importe::deTexto(pts)), doh, cSiCan, txCo }))
        return 0;
    return ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
}

// A sums row of the year: SldIni and the amounts of months 1.. as "debe/haber".
inline bool SumaBalLiq(const QString& anno, const QString& cdCt, const QString& dstn, const QString& sldIni,
    const QStringList& meses = {})
{
    const Base d = DalVex();
    QStringList campos { "QueKey", "CdCt", "CdSe", "Dstn", "SldIni" };
    QVariantList v { cdCt + "001" + dstn, cdCt, "001", dstn, QVariant::fromValue(*Importe::deTexto(sldIni)) };
    for (int m = 0; m < meses.size(); ++m) {
        const QStringList dh = meses.at(m).split('/');
        const QString n = QString("%1").arg(m + 1, 2, 10, QChar('0'));
        campos << "DebFis" + n << "HabFis" + n;
        v << QVariant::fromValue(*Importe::deTexto(dh.value(0))) << QVariant::fromValue(*Importe::deTexto(dh.value(1)));
    }
    return Ejecuta(d,
        "INSERT INTO " + d.tabla("SubCta" + anno) + " (" + campos.join(", ") + ") VALUES ("
            + QStringList(campos.size(), "?").join(", ") + ")",
        v);
}

inline QString ImprimePdf(const DocumentoTwips& doc, const QTemporaryDir& dir, const QString& nombre)
{
    const QString pdf = dir.filePath(nombre);
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    return doc.ImprimeTodo() ? pdf : QString();
}

// The first page of a PDF as a grey image at 144 dots per inch: one pixel, ten twips.
inline QImage ImagenPdf(const QString& pdf, const QTemporaryDir& dir)
{
    const QString base = dir.filePath("pagina");
    QProcess p;
    p.start("/usr/bin/pdftoppm", { "-r", "144", "-gray", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, base });
    p.waitForFinished(30000);
    return QImage(base + ".png");
}

inline QString VariableBalLiq(const QList<ValorVarMem>& v, const QString& nombre)
{
    for (const ValorVarMem& x : v)
        if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return x.valor;
    return "(ninguna)";
}

} // namespace velmor::prueba
