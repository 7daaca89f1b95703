#pragma once
// The entry window's workstation: the scratch base and an accounting base whose
// current fiscal year is this calendar year, with its ledgers, accounts and templates.

#include "FixtureDalVex.h"
#include "PuestoInformes.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Sql.h"
#include "ledger/frmApundterAdo.h"
#include "schema/FlsDalVex.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QTest>

namespace velmor::prueba::apundter
{

inline const Base& dalvex() { return Estado().ConexionDalVex; }
inline const QString kCta = QStringLiteral("430000000123");
inline const QString kCta2 = QStringLiteral("430000000124");
inline const QString kContra = QStringLiteral("438000000123");
inline const QString kBanco = QStringLiteral("572000000001");
inline const QString kDoc = QStringLiteral("PF000001");

inline QDate hoy() { return QDate::currentDate(); }

inline void titulo(const QString& cd, const QString& terBan, const QString& vto = QStringLiteral("XX"))
{
    QVERIFY(Ejecuta(dalvex(),
        "INSERT INTO " + dalvex().tabla("Titulo")
            + " (CdTi, TxTi, ActPas, TerBan, OperDeHa, OperCdSe, OperDstn, OperCdCo, OperCdDo, OperTxCo, OperVto)"
              " VALUES (?, ?, 'A', ?, '11', 'XX', 'XX', 'XX', 'XX', 'XX', ?)",
        { cd, "Titulo " + cd, terBan, vto }));
}

inline void cuenta(const QString& cd, const QString& prohibida = QStringLiteral("N"))
{
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Cuenta") + " (CdCt, TxCt, SiNoMovtosProh) VALUES (?, ?, ?)",
        { cd, "Cuenta " + cd, prohibida }));
}

// Workstation with the scratch base and an accounting base whose current fiscal year
// is this calendar year; third-party ledgers 4300 and 4380 (related to 4300), a bank
// ledger 5720, a template "TT" of kind NORMAL without counter.
inline void prepara(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    Estado().DiscoComodos = QStringLiteral("D");
    QVERIFY(AbreBaseComodos());
    e.cajas().limpia();
    ReiniciaConstantes();
    const int anno = hoy().year();
    const QString ante = QString::number(anno - 1).right(2);
    const QString actu = QString::number(anno).right(2);
    PonEjercicios(1, anno);
    ConstantesDalVex& k = Constantes();
    k.MascaraImporte = MascaraDeImporte(2);
    k.NdDeciMonedaBase = 2;
    k.DibujoCarita = "J";
    Estado().EjerDeTrabajo = actu;
    Estado().ConexionDalVex = s.base("dalvex");
    MedidasDalVex m;
    m.annoEjerAnte = ante;
    m.annoEjerActu = actu;
    m.fechaIniEjerAnte = QDate(anno - 1, 1, 1);
    m.fechaIniEjerActu = QDate(anno, 1, 1);
    QVERIFY(CreaTablasDalVex(dalvex(), m));
    for (const char* t : { "Titulo", "Cuenta", "RldMayor" })
        QVERIFY(Ejecuta(dalvex(), "DELETE FROM " + dalvex().tabla(t)));
    titulo("4300", "T");
    titulo("4380", "T");
    titulo("5720", "B");
    titulo("4000", "T", "AA");
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("RldMayor") + " (MyorBase, MyorRela) VALUES ('4300', '4380')"));
    cuenta(kCta);
    cuenta(kCta2);
    cuenta(kBanco);
    cuenta("400000000001");
    cuenta("400000000009", "S");
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Asien") + " (CdAs, TxAs, Cola, QueImpto) VALUES (?, ?, 0, ?)",
        { "TT", "Terceros", "NORMAL" }));
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("Asien") + " (CdAs, TxAs, Cola, QueImpto, CdCnt) VALUES (?, ?, 0, ?, ?)",
        { "TI", "Iva", "IVA_IRPF", "GR" }));
    QVERIFY(Ejecuta(dalvex(), "INSERT INTO " + dalvex().tabla("TipVto") + " (TipVto, TxTipVto) VALUES ('RE', 'Recibo')"));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
}

// The window on a new entry of the template "TT" with one new line typed on the
// account 400000000001 (its ledger asks a due date not before the entry's date), the
// cursor on the cell of the column given.
inline void lineaTecleada(frmApundterAdo& w, int columna)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtCdAs->setText("TT");
    w.cmdNew_Click();
    w.cmdCerrarAsto->click();
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 1);
    QTest::keyClicks(w.Flex1, "400000000001");
    QCOMPARE(w.celda(1, colCdCt), QString("400000000001"));
    w.Flex1->setCurrentCell(0, w.columna(colS));
    w.Flex1->setCurrentCell(0, w.columna(columna));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(columna));
}

// Keys typed into the grid: "\r" is Enter, any other character its own key.
inline void teclas(QWidget* w, const QString& t)
{
    const QStringList partes = t.split('\r');
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0)
            QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClicks(w, partes.at(i));
    }
}

} // namespace velmor::prueba::apundter
