/*
 * Holds the program's version number and its change history as constant data, and turns them into
 * display text. The history starts as a table of raw paragraphs in fuentes; EntradasHistoria
 * converts each row into an entry with indented lines, and TextoHistoria puts a heading over every
 * entry and joins everything into one string. Entry 0022 takes its body from a function of its own
 * because it contains an aligned table. The version comes from VersionDelPrograma wherever it is
 * shown, and it is not derived from the table. There is no shared mutable state, so the functions
 * can be called in any order.
 */
#include "core/FunHistoria.h"

namespace velmor
{

namespace
{

// Goes between lines when the history is joined, so the finished text does not end with a line
// break.
const QString kCrLf = QStringLiteral("\r\n");

// Builds the padding that the layouts below share: 10 for paragraphs and headings, 12 and 14
// inside entry 0022, 11 and 13 between the fields of the version line. The alignment counts
// characters, so the columns line up only in a fixed-width font.
QString sangria(int n)
{
    return QString(n, QLatin1Char(' '));
}

// One paragraph at the usual indent.
QString p(const QString& texto)
{
    // The indent goes before the first character only. A long paragraph stays one line here, and
    // any wrapping is left to whatever displays it. Blank lines are added as plain empty strings
    // instead, since passing one through here would leave ten spaces on it.
    return sangria(10) + texto;
}

// One row of the raw table, before indentation. EntradasHistoria turns it into an EntradaHistoria.
// The two pointers refer to string literals, so nothing has to be freed.
struct Fuente {
    // Compared as text after conversion to pick out entries 0022 and 0031, so the leading zeros
    // are part of the key: "22" would not match.
    const char* serie;
    // Shown exactly as written. It is not parsed as a date and plays no part in the order of the
    // entries.
    const char* fecha;
    // One element per paragraph, without indent. It is left empty for entry 0022, whose body comes
    // from lineas0022.
    QStringList parrafos;
};

// Entry 0022 lays out the message it quotes with a table of bases and tables.
QStringList lineas0022()
{
    // Builds one table row. The first column is padded to 23 characters after an indent of 14, so
    // the second begins after 37 characters. "KUM" gets 20 spaces after it, and an empty base gets
    // 23, which keeps its table name under the one above. leftJustified does not cut longer text
    // by default, so a base name over 23 characters would push its table name to the right.
    auto fila = [](const QString& base, const QString& tabla) {
        return sangria(14) + base.leftJustified(23, QLatin1Char(' ')) + tabla;
    };
    // These lines are final: EntradasHistoria copies them without adding an indent, so each one
    // carries its own. The reminder paragraph has none and therefore starts at the left margin,
    // while the empty strings become blank lines. A base name is given only on the first of its
    // rows; the rows with an empty base belong to the last one named above them.
    return {
        p(QStringLiteral("El mensaje que sigue se envió por correo electrónico el 04/02/02:")),
        QString(),
        QString(),
        QString(),
        QStringLiteral(
            "Recordatorio: hay que alargar los campos CdCo y TxCo en las tablas de la contabilidad "
            "Asien, Concep y Movtos, en Concpto de la base de fincas, en LinLiquid y MvPreLiq de la "
            "base de liquidaciones y en el GranGuia, según la relación siguiente:"),
        QString(),
        fila(QStringLiteral("BASE"), QStringLiteral("TABLA")),
        fila(QStringLiteral("DALVEX"), QStringLiteral("Asien")),
        fila(QString(), QStringLiteral("Concep")),
        fila(QString(), QStringLiteral("Movtos")),
        fila(QStringLiteral("KUM"), QStringLiteral("Concpto")),
        fila(QStringLiteral("LIQDEFIN"), QStringLiteral("LinLiquid")),
        fila(QString(), QStringLiteral("MvPreLiq")),
        fila(QStringLiteral("VELMOR"), QStringLiteral("GranGuia(Constantes)")),
        QString(),
        QString(),
        sangria(12) + QStringLiteral("Fin del mensaje."),
        QString(),
        p(QStringLiteral(
            "Añadido el campo FeEdi (fecha) al final de DtsGrals, para guardar la fecha de la primera "
            "edición de una liquidación.")),
        p(QStringLiteral("Queda pendiente el tamaño de TxCo en las bases de liquidaciones y en CabPuerta.")),
        p(QStringLiteral(
            "Las liquidaciones ganan los códigos de finca y de propietario como campos 17 y 18 (hay que "
            "regenerar el modelo \"00\").")),
    };
}

// Builds the table anew on each call, because the paragraph of entry 0059 contains a number that
// depends on longTit4. The order of the rows is the order in which the history is shown, as no
// later step sorts them, so a new delivery goes at the top.
QList<Fuente> fuentes(int longTit4)
{
    // Within a row, adjacent literals without a comma are joined into one paragraph, and a comma
    // starts the next: entry 0075 has two paragraphs, entry 0090 has one spread over two literals.
    // A comma lost between paragraphs would merge them without a compile error. Entry 0059 ends
    // with longTit4 + 6, so a value of 4 prints "que es 10.". The plain literals become QString as
    // UTF-8, so the accented text relies on that encoding.
    return {
        { "0090", "25/03/09",
            { "El programa de Circulares también puede enviar las Liquidaciones por e-mail; nuevo programa "
              "que envía e-mails a los propietarios de los que se conoce su dirección." } },
        { "0087", "07/03/07",
            { "La rutina de actualización de movimientos por DAO se hace funcionar igual que su gemela por "
              "ADO." } },
        { "0086", "27/06/06",
            { "Liquidación por saldos: la cuenta de pérdidas y ganancias toma el código de la finca en lugar "
              "del código de la sección." } },
        { "0085", "20/04/06",
            { "Recompilado con las funciones comunes actualizadas; cambia la ayuda de búsqueda." } },
        { "0084", "02/12/05",
            { "El panel de entrada de la ventana principal pasa a ser movible, con la posición, los colores "
              "y el tipo de letra que elija el usuario." } },
        { "0083", "23/06/05",
            { "Al cambiar el diseño de una línea de un listado ya no se pierde la altura de las líneas del "
              "cuerpo." } },
        { "0082", "12/05/05",
            { "La liquidación por saldos imprime el distrito postal con la población; queda pendiente "
              "corregir el mismo fallo en los demás programas de liquidación." } },
        { "0081", "11/05/05",
            { "Contabilización de liquidaciones por saldos: un resultado negativo iba al debe sin cambiar de "
              "signo y descuadraba el asiento; corregido." } },
        { "0080", "30/03/05",
            { "Nuevo orden de los datos del pie y nuevo aspecto de la liquidación; sin contabilizar solo se "
              "hace la hoja de la finca (utilizable como preliquidación), y contabilizando también una copia "
              "por propietario." } },
        { "0079", "30/03/05",
            { "BalLiqLis también genera el asiento contable de la liquidación; las cifras del pie toman el "
              "tabulador de la tercera columna." } },
        { "0078", "29/03/05",
            { "BalanLiqui se divide en dos: BalLiqExc (el libro Excel, como hasta ahora) y BalLiqLis (un "
              "listado de diseño modificable, previsto con una liquidación para toda la finca más una por "
              "propietario)." } },
        { "0077", "21/03/05",
            { "Enlace automático con el programa que genera asientos sobre las cuentas de terceros, cuando "
              "se va a contabilizar la liquidación por saldos." } },
        { "0076", "16/03/05", { "El nuevo programa BalanLiqui toma el aspecto solicitado por el cliente." } },
        { "0075", "24/02/04",
            { "Nuevo listado BalanLiqui: gastos e ingresos con saldo inicial y final, y los recibos de los "
              "propietarios pendientes de cobro.",
                "Ya aparecen los modelos de factura de honorarios distintos del \"00\"." } },
        { "0074", "28/12/05", { "Recompilado para las últimas funciones base." } },
        { "0073", "29/12/04",
            { "Recompilado para la última versión del producto contable DalVex; se añade el programa de "
              "ayuda personal MiAyuda." } },
        { "0072", "06/10/04",
            { "La impresión de liquidaciones puede ordenarse por puerta, por nombre del propietario, por "
              "nombre de correspondencia o por nombre de la otra dirección; a igualdad de nombre, por código "
              "de puerta." } },
        { "0071", "30/06/04", { "ImpreDtsPropi imprime también el NIF del propietario." } },
        { "0070", "28/05/04",
            { "El listado por código de concepto (programa ImpreMvtoCdCo) queda abierto a todos los "
              "usuarios." } },
        { "0069", "14/04/04", { "Modificado" } },
        { "0068", "08/03/04",
            { "Un listado hecho para un cliente se ofrece a todas las administraciones; el pie de la "
              "liquidación puede mostrar el texto de la columna en lugar de un texto compuesto con la cuota "
              "del propietario." } },
        { "0067", "15/12/03", { "Listado de movimientos por código de concepto, hecho para un cliente." } },
        { "0066", "24/09/03", { "Corregido un error en la actualización de la contabilidad." } },
        { "0065", "24/09/03",
            { "Tras el paso al acceso a datos por ADO, la pregunta de si las facturas imprimen el IVA "
              "desglosado mostraba una comilla en lugar de «»; corregido." } },
        { "0063", "21/03/03",
            { "Diseñador de impresos: los listados no tenían en cuenta la altura ni el tamaño de letra de "
              "las líneas del cuerpo; corregido." } },
        { "0062", "06/03/03",
            { "Impresión del logotipo de la empresa: una ruta de imagen en TxLin que empieza por \":\" no "
              "lleva letra de unidad, y se le antepone la de la base contable, porque en red un mismo disco "
              "tiene distinta letra en cada puesto." } },
        { "0061", "05/03/03",
            { "Corregido el número de decimales de los coeficientes en ImpreDtsFijPro, ImpreCtrlProFin e "
              "ImpreJuntaPropi; eliminadas las líneas iniciales del listado de movimientos por clave de "
              "cobro." } },
        { "0060", "18/02/03",
            { "Nuevo paquete de instalación, que añade a mano componentes que Windows no detecta y que "
              "necesitan los prismáticos." } },
        { "0059", "24/01/03",
            { QStringLiteral("Fallaba la duplicación de cuentas de una finca cuya cuenta de propietario no "
                             "tenía código de propietario (ni siquiera \"000\"); ahora las cuentas se eligen "
                             "por la longitud de su código, que es ")
                + QString::number(longTit4 + 6) + QLatin1Char('.') } },
        { "0058", "20/01/03",
            { "Nuevo programa que duplica una finca con sus ficheros maestros asociados (no sus movimientos) "
              "con otro código de finca y/o de sección, para llevar las fincas antiguas a la forma de varias "
              "columnas." } },
        { "0057", "16/01/03",
            { "La contabilización de una liquidación se hace ahora por orden de código de puerta o de "
              "propietario." } },
        { "0056", "15/01/03",
            { "ContaLiq: a una cuenta que recibe los movimientos automáticos pero está marcada como que no "
              "admite movimientos se le quita esa marca automáticamente." } },
        { "0055", "07/01/03",
            { "Añadidos los títulos de las columnas a la hoja Excel de ImpreDtsPropi, para la combinación de "
              "correspondencia." } },
        { "0054", "07/01/03",
            { "Corregido un error que solo aparecía en el programa compilado, nunca al ejecutarlo desde el "
              "código fuente." } },
        { "0053", "05/12/02",
            { "Error cuando una tabla auxiliar usaba la longitud del código de concepto; ha tenido que "
              "cambiar la versión de la tabla de conceptos." } },
        { "0052", "02/12/02",
            { "Ajustada la ordenación del listado añadido en la versión anterior; los ficheros de fincas y "
              "de propietarios pasan a la estructura de varias columnas." } },
        { "0051", "29/11/02",
            { "El listado de movimientos por clave de cobro puede ordenarse también por nombre de puerta, "
              "por código de puerta y por nombre del propietario." } },
        { "0050", "19/11/02",
            { "AnulaFinca fallaba al abrirse, solo en el programa compilado; corregido." } },
        { "0049", "13/11/02",
            { "El programa no se ejecuta mientras la tabla Finca esté en la versión \"2002.01\" o la tabla "
              "Propi en la versión \"200101\"; con esta versión se entrega un programa de conversión que las "
              "convierte." } },
        { "0048", "11/11/02",
            { "La anulación de fincas anula también los movimientos de la sección solicitada, porque algunas "
              "cuentas son comunes a todas las secciones." } },
        { "0047", "08/11/02",
            { "Corregida la impresión de preliquidaciones y liquidaciones para varias columnas; añadido el "
              "nombre del local (no su código) al listado de movimientos por clave de cobro." } },
        { "0046", "05/11/02",
            { "El mantenimiento de fincas crea o actualiza las subcuentas de la finca bajo los mayores de "
              "administrador, banco, clientes, depósito, descuadres, provisión de fondos y reserva "
              "legal." } },
        { "0045", "28/10/02",
            { "Logotipo de la empresa en los recibos de papel; ImpreJuntaPropi puede listar la dirección del "
              "propietario, la del inquilino o de correspondencia, o la tercera dirección.",
                "Las bases históricas de liquidaciones pasan de una carpeta por empresa con una base por año "
                "a una carpeta por año con una base por empresa.",
                "Reestructurados los ficheros de fincas y propietarios para cuotas por columna con códigos "
                "de columna: nuevas tablas TxDeCol y ParteProp, y en la base histórica cambian DtsGrals y "
                "CabPuerta y se crean HistoTxDeCol e HistoParteProp, todo ello rellenado automáticamente en "
                "el primer arranque de esta versión." } },
        { "0044", "30/09/02", { "Hecho compatible con la versión 304 del producto contable." } },
        { "0043", "13/09/02",
            { "Los movimientos de propietarios de importe cero que genera una liquidación se anulan ahora "
              "automáticamente." } },
        { "0042", "10/09/02",
            { "AnulaFinca acepta un código de finca que ya no existe, para que se borren todos sus ficheros "
              "asociados.",
                "ImpreLiquid omite las líneas de total cuyo importe es cero." } },
        { "0041", "05/09/02",
            { "Nuevo programa AnulaFinca: pide el código de la finca, muestra un resumen de todos los "
              "registros asociados, pide una clave de confirmación y después los borra." } },
        { "0040", "28/06/02",
            { "La versión 0039 no registraba el cambio de versión, por lo que el cambio se ejecutaba en cada "
              "arranque; esta versión lo registra." } },
        { "0039", "27/06/02",
            { "La altura del papel puede fijarse a mano en una constante del GranGuia, porque la impresora "
              "informa de 16.384 cuando los recibos en A4 necesitan 17.554.",
                "Las descripciones de los grupos de gastos pierden los ceros no significativos." } },
        { "0038", "08/05/02", { "Los libros Excel se muestran a tamaño normal en lugar de maximizados." } },
        { "0037", "07/05/02",
            { "El concepto de un recibo devuelto lleva un espacio, la letra \"M\" y el número del motivo de "
              "la devolución.",
                "Constante del GranGuia para la letra de la unidad de disquete (por defecto \"A\"), para "
                "Terminal Server." } },
        { "0036", "05/05/02",
            { "Rediseñados cinco listados en libros Excel, que se guardan por defecto en una carpeta por "
              "finca (bajo la raíz de datos, Kum\\HExcel\\Finca seguido del número de la finca), carpeta que "
              "el usuario puede cambiar para toda la organización.",
                "Nuevo campo de impresión: el nombre de la cuenta de la finca, generado solo en el modelo "
                "\"00\"." } },
        { "0035", "03/05/02", { "Recompilado sin ningún cambio, para una instalación." } },
        { "0034", "29/04/02",
            { "El disquete de remesas bancarias pone la sección contable de la finca como código de la "
              "cuenta bancaria.",
                "ImpreJuntaPropi preparado para la combinación de correspondencia: sin líneas superfluas, "
                "sin pregunta sobre borrar la hoja anterior y con un nombre de fichero genérico para todas "
                "las fincas." } },
        { "0033", "11/04/02",
            { "PRELIQ puede incluir o dejar fuera los movimientos con el mismo código de concepto aunque "
              "estén marcados para unirse." } },
        { "0032", "10/04/02",
            { "Quién paga una liquidación se decide por el tipo de vencimiento del movimiento remesado "
              "(\"E\" extraordinario, \"D\" depósito, cualquier otra letra ordinario), y después por el "
              "banco del propietario o el de correspondencia." } },
        { "0031", "03/04/02",
            { "Varios cambios: un propietario puede tener todas las columnas sin gasto;",
                "al preparar los recibos para el banco se ofrece grabar en el acto el disquete bancario." } },
        { "0028", "11/03/02",
            { "Los recibos devueltos se contabilizan en la sección contable de la finca en lugar de en el "
              "banco de la finca.",
                "El listado de propietarios por clave de cobro admite dos letras o solo la inicial.",
                "El diseñador de listados conserva la posición de un campo movido al pasar de la primera a "
                "la última hoja." } },
        { "0027", "08/03/02",
            { "Corregida la impresión errónea de las cuotas en la preliquidación y en las liquidaciones "
              "individuales; instalado, probado y enviado a los clientes." } },
        { "0022", "27/02/02", {} },
        { "0021", "25/02/02",
            { "Instalado en las oficinas del cliente; se cierra la primera fase, la de los programas del "
              "antecesor MS-DOS." } },
        { "0016", "08/02/02",
            { "La impresión de recibos gana los campos 50 a 51 (hay que regenerar el modelo \"00\" o añadir "
              "a mano las filas en DefineLista2); la impresión de recibos puede pedir los recibos "
              "domiciliados, para imprimir los que el banco devolvió." } },
        { "0015", "06/02/02",
            { "Completo el ciclo de liquidación y emisión de recibos, en soporte magnético y en papel; solo "
              "listados de 4, 6 y 8 columnas.",
                "Pendiente del antecesor: ModHonor, coherencia de datos y contabilización automática de los "
                "recibos devueltos.",
                "Otros deseos: fondo de reserva y reserva legal semiautomáticos, líneas de separación en "
                "PRELIQ y LIQUID, listados de gastos por concepto y traspaso de datos entre columnas de "
                "reparto." } },
    };
}

} // namespace

// Single source of the version for the three texts below. The serial number 90 matches the top row
// of fuentes, "0090", but nothing links the two, so a new delivery needs both this value and a new
// row.
VersionPrograma VersionDelPrograma()
{
    return { 2009, 3, 90 };
}

// Pads the month to two digits and the serial number to four, so 3 becomes "03" and 90 becomes
// "0090". The widths are minimums: a serial number of 12345 would be shown whole. The application
// code is joined by concatenation rather than passed through arg, so a percent sign in it would
// stay as it is.
QString TextoVersionAplicacion(const QString& aplicacion)
{
    const VersionPrograma v = VersionDelPrograma();
    return aplicacion.toUpper() + QStringLiteral(": ") + QString::number(v.mayor) + QLatin1Char('.')
        + QStringLiteral("%1").arg(v.menor, 2, 10, QLatin1Char('0')) + QLatin1Char('.')
        + QStringLiteral("%1").arg(v.revision, 4, 10, QLatin1Char('0'));
}

// Turns the raw rows into entries ready to print, in table order. The indent is fixed here, so
// callers add the lines as they are, which is what TextoHistoria does.
QList<EntradaHistoria> EntradasHistoria(int longTit4)
{
    QList<EntradaHistoria> r;
    // The list returned by fuentes is a temporary; the range loop keeps it alive until the last
    // row, so the reference f stays valid throughout.
    for (const Fuente& f : fuentes(longTit4)) {
        // Latin-1 is enough for these two fields because they hold only digits and slashes. The
        // paragraphs, which do have accents, are already QString at this point.
        EntradaHistoria e { QString::fromLatin1(f.serie), QString::fromLatin1(f.fecha), {} };
        // Without this branch entry 0022 would show a heading and no body, since its row in the
        // table has no paragraphs.
        if (e.serie == QLatin1String("0022")) {
            e.lineas = lineas0022();
        } else {
            // The index is needed, rather than a plain loop over the paragraphs, because one
            // exception depends on the position: in entry 0031 paragraph 0 goes through p and
            // paragraph 1 is added unchanged. In the other entries each paragraph gets the ten
            // spaces.
            for (qsizetype i = 0; i < f.parrafos.size(); ++i)
                // The second line of entry 0031 begins at the left margin.
                e.lineas << (e.serie == QLatin1String("0031") && i == 1 ? f.parrafos.at(i)
                                                                        : p(f.parrafos.at(i)));
        }
        r << e;
    }
    return r;
}

// Collects the whole text as a list of lines and joins it once at the end, so blank lines are
// simply empty elements and no step has to deal with line breaks. The order is version line,
// framed title, then the entries.
QString TextoHistoria(int longTit4)
{
    const VersionPrograma v = VersionDelPrograma();
    // The 54 signs equal the length of the title line between the two rules, including its own "="
    // at each end. If the title changes, this count has to change with it to keep the frame
    // closed.
    const QString iguales = sangria(10) + QString(54, QLatin1Char('='));
    // Two empty elements put two blank lines above the version line.
    QStringList l { QString(), QString() };
    // Month and serial number are written without leading zeros here, so the line shows "2009",
    // "3" and "90", unlike the padded form of TextoVersionAplicacion. The additions are evaluated
    // before the stream operator, so the whole expression is appended as one line.
    l << sangria(10) + QStringLiteral("Versión") + sangria(13) + QStringLiteral("Año: ")
            + QString::number(v.mayor) + sangria(11) + QStringLiteral("Mes: ") + QString::number(v.menor)
            + sangria(11) + QStringLiteral("Nº Correlativo: ") + QString::number(v.revision);
    // Streaming a list into a list appends its elements one by one, so this adds five blank lines,
    // not a nested list.
    l << QStringList(5, QString());
    l << iguales << sangria(10) + QStringLiteral("= HISTORIA DE LOS DISTINTOS ESTADOS DE LA APLICACION =")
      << iguales;
    l << QStringList(5, QString());
    // Stored in a constant so that the table is built once for the whole loop. longTit4 is only
    // handed on; the layout here does not depend on it.
    const QList<EntradaHistoria> entradas = EntradasHistoria(longTit4);
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        // The blank lines go before every entry but the first, so they separate entries without
        // leaving a gap after the last. The first entry already has the five blank lines under the
        // title.
        if (i > 0)
            l << QStringList(3, QString());
        const EntradaHistoria& e = entradas.at(i);
        // The heading of the first entry reads "25/03/09: (Versión 0090) " after its indent. The
        // trailing space is part of the text, which matters if the result is compared exactly.
        l << sangria(10) + e.fecha + QStringLiteral(": (Versión ") + e.serie + QStringLiteral(") ");
        // The body lines come with their indent from EntradasHistoria; adding one here would shift
        // the paragraphs and the table of entry 0022.
        l << e.lineas;
    }
    return l.join(kCrLf);
}

// Uses the unpadded numbers, so the caption ends in "2009.3.90" where TextoVersionAplicacion would
// give "2009.03.0090". Code that compares or searches for versions should not expect both texts to
// match.
QString TituloHistoria()
{
    const VersionPrograma v = VersionDelPrograma();
    return QStringLiteral("Historia de la Aplicación hasta llegar a la Versión: ") + QString::number(v.mayor)
        + QLatin1Char('.') + QString::number(v.menor) + QLatin1Char('.') + QString::number(v.revision);
}

} // namespace velmor
