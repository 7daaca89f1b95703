#pragma once
// The base models as they must be stored, one line per row and one line per run of rows
// alike but for Cola ("a-b"): Cola|ZonaCampo|VarMem|TxLin|ToolTip|SeImprime|NdDeci|Top|
// Left|Width|Height|size ("B": bold). "~" is Null; NdDeci "M" the base currency's
// decimals; Top "H" the page height over the documents per sheet; ToolTip "$L" the free
// text's hint and "$F" the frontier's. Every row is Arial, black, not italic, underlined
// or struck through. "#" heads a listing with its number of rows.

inline constexpr const char* kOroModelosBase = R"oro(
#PRELIQ4C 110
0|F||036500998500285|$F|SS|1|45|945|0|285|8
1|C|<|Finca:|$L|SS|0|1755|300|435|210|8
2|C|<FINCA_TxNif||Nombre Fiscal de la Finca|SS|0|1755|1500|1020|270|8
3|C|<|Localidad:|$L|SS|0|2055|300|735|210|8
4|C|<Finca_TxMuni||Municipio NIF de la Finca|SS|0|2055|1500|1155|270|8
5|C|<|Nif:|$L|SS|0|2355|300|245|210|8
6|C|<Finca_Nif||NIF de la Finca|SS|0|2355|1500|825|270|8
7|C|<|Periodo:|$L|SS|0|2655|300|585|210|8
8|C|<TxPeriodo||Descripcion Periodo de la Liquidación|SS|0|2655|1500|915|270|8
9|C|<|Local:|$L|SS|0|2955|300|435|210|8
10|C|<TxLocal||Descripcion Local de la Liquidación|SS|0|2955|1500|805|270|8
11|C|<|XXX|$L|NN|0|1255|45|315|210|8
12|C|<ParteDeposito||Parte en el Deposito de la Comunidad|NN|0|3255|300|3840|210|8
13|C|<FechaDoc||Fecha Documento en Formato DD/MM/AAAA|SS|0|1755|6195|900|270|8
14|C|<Finca_TxNif||Nombre Fiscal Destinatario de la Liquidación|SS|0|2355|6195|1020|270|8
15|C|<Finca_Direc||Dirección Fiscal Destinatario de la Liquidación|SS|0|2955|6195|1035|270|8
16|C|<Finca_TxMuni||Municipio Fiscal Destinatario de la Liquidación|SS|0|3255|6195|1155|270|8
71|P|>ToCol01||Total de la Columna 1|NN|0|10405|4950|765|270|8
72|P|>ToCol02||Total de la Columna 2|NN|0|10405|5700|765|270|8
73|P|>ToCol03||Total de la Columna 3|NN|0|10405|6165|765|270|8
74|P|>ToCol04||Total de la Columna 4|NN|0|10405|7230|765|270|8
75|P|>ToCol05||Total de la Columna 5|NN|0|10405|7995|765|270|8
76|P|>ToCol06||Total de la Columna 6|NN|0|10405|8760|765|270|8
77|P|>ToCol07||Total de la Columna 7|NN|0|10405|9495|765|270|8
78|P|>ToCol08||Total de la Columna 8|NN|0|10405|10245|765|270|8
79-85|P|<|XXX|$L|NN|0|10980|45|315|210|8
86|P|>TotGral||Importe Total a Pagar de la Liquidación|SS|M|14275|10155|795|270|8
87|P|<TxResLegal||Texto Escrito en la Linea Especial 2 de la Finca (Reserva Legal)|NN|0|13465|5250|1065|270|8
88|P|<TexHonor||Concepto Contable de los Honorarios, seguido de 'Iva Incluido'|SS|0|13990|5250|900|270|8
89|P|<|TOTAL A PAGAR|$L|SS|0|14275|5250|315|1275|8
90|P|<|LA FECHA TOPE PARA EL PAGO DE ESTA LIQUIDACIÓN ES EL ULTIMO DIA LABORABLE DEL MES|$L|SS|0|14560|720|8025|225|9B
91|P|<TxParte01||Descripción Parte Proporcional del Grupo 1|SS|0|10735|5250|930|270|8
92|P|<TxParte02||Descripción Parte Proporcional del Grupo 2|SS|0|10990|5250|930|270|8
93|P|<TxParte03||Descripción Parte Proporcional del Grupo 3|SS|0|11230|5250|930|270|8
94|P|<TxParte04||Descripción Parte Proporcional del Grupo 4|SS|0|11485|5250|930|270|8
95|P|<TxParte05||Descripción Parte Proporcional del Grupo 5|SS|0|11740|5250|930|270|8
96|P|<TxParte06||Descripción Parte Proporcional del Grupo 6|SS|0|11995|5250|930|270|8
97|P|<TxParte07||Descripción Parte Proporcional del Grupo 7|SS|0|12220|5250|930|270|8
98|P|<TxParte08||Descripción Parte Proporcional del Grupo 8|SS|0|12475|5250|930|270|8
99|P|<TxGtoPar01||Descripción Gasto Particular 1|SS|0|12730|5250|1080|270|8
100|P|>GtoPar01||Importe Gasto Particular 1|SS|0|12730|10090|885|270|8
101|P|<TxGtoPar02||Descripción Gasto Particular 2|NN|0|12985|5250|1080|210|8
102|P|>GtoPar02||Importe Gasto Particular 2|NN|0|12985|10090|315|210|8
103|P|<TxGtoPar03||Descripción Gasto Particular 3|NN|0|13240|5250|1080|210|8
104|P|>GtoPar03||Importe Gasto Particular 3|NN|0|13240|10090|315|210|8
105|P|>Parte01||Parte Proporcional del Grupo 1|SS|0|10735|10245|735|270|8
106|P|>Parte02||Parte Proporcional del Grupo 2|SS|0|10990|10245|735|270|8
107|P|>Parte03||Parte Proporcional del Grupo 3|SS|0|11230|10245|735|270|8
108|P|>Parte04||Parte Proporcional del Grupo 4|SS|0|11485|10245|735|270|8
109|P|>Parte05||Parte Proporcional del Grupo 5|SS|0|11740|10230|735|270|8
110|P|>Parte06||Parte Proporcional del Grupo 6|SS|0|11995|10230|735|270|8
111|P|>Parte07||Parte Proporcional del Grupo 7|SS|0|12220|10245|735|270|8
112|P|>Parte08||Parte Proporcional del Grupo 8|SS|0|12475|10245|735|270|8
113|P|<TxProvFon||Texto Escrito en la Linea Especial 1 de la Finca (Prov.Fondos)|NN|0|13720|5250|1005|270|8
114|P|>TotHonor||Importe de los Honorarios, Iva Incluido|SS|0|13990|10050|915|270|8
115|P|<RbosPdtesProp||Importe de los Recibos Pendientes del Propietario|NN|0|10435|960|1380|270|8
116|C|<|XXX|$L|NN|0|1155|45|315|210|8
117-125|P|<|XXX|$L|NN|0|10980|45|315|210|8
126|P|>ImpoResLegal||Importe de Reserva Legal|NN|0|13465|9750|315|210|8
127|P|>ImpoProvFon||Importe Provisión de Fondos|NN|0|14820|8695|315|210|8
128-150|C|<|XXX|$L|NN|0|1155|45|315|210|8
701|0|TxCoKum|N<Descripcion del Gasto|Descripción del Gasto que se imprime en la Liquidación|SS|0|0|660|4290|210|8
702|0|Pts01|N>Grupo 1|Importe Gasto en Columna 1|SS|M|0|4965|750|210|8
703|0|Pts02|N>Grupo 2|Importe Gasto en Columna 2|SS|M|0|5730|750|210|8
704|0|Pts03|N>Grupo 3|Importe Gasto en Columna 3|SS|M|0|6495|750|210|8
705|0|Pts04|N>Grupo 4|Importe Gasto en Columna 4|SS|M|0|7260|750|210|8
706|0|Pts05|N>Grupo 5|Importe Gasto en Columna 5|SS|M|0|8025|750|210|8
707|0|Pts06|N>Grupo 6|Importe Gasto en Columna 6|SS|M|0|8790|750|210|8
708|0|Pts07|N>Grupo 7|Importe Gasto en Columna 7|SS|M|0|9555|750|210|8
709|0|Pts08|N>Grupo 8|Importe Gasto en Columna 8|SS|M|0|10320|750|210|8
960|G||Total Liquidación|$L|NS|0|75|825|1440|225|9B
961|Y||Suma y Sigue|$L|SN|0|585|825|1155|225|9B
962|A||Suma Anterior|$L|NS|0|70|825|1230|285|9B
999|I|||Anagráma de la Empresa, o el indicado en TxLin|SS|0|100|500|3000|1500|8
#LIQUID4C 112
0|F||036500998500285|$F|SS|1|45|945|0|285|8
1|C|<|Finca:|$L|SS|0|1755|300|435|210|8
2|C|<FINCA_TxNif||Nombre Fiscal de la Finca|SS|0|1755|1500|1020|270|8
3|C|<|Localidad:|$L|SS|0|2055|300|735|210|8
4|C|<Finca_TxMuni||Municipio NIF de la Finca|SS|0|2055|1500|1155|270|8
5|C|<|Nif:|$L|SS|0|2355|300|245|210|8
6|C|<Finca_Nif||NIF de la Finca|SS|0|2355|1500|825|270|8
7|C|<|Periodo:|$L|SS|0|2655|300|585|210|8
8|C|<TxPeriodo||Descripcion Periodo de la Liquidación|SS|0|2655|1500|915|270|8
9|C|<|Local:|$L|SS|0|2955|300|435|210|8
10|C|<TxLocal||Descripcion Local de la Liquidación|SS|0|2955|1500|805|270|8
11|C|<|XXX|$L|NN|0|1255|45|315|210|8
12|C|<ParteDeposito||Parte en el Deposito de la Comunidad|SS|0|3255|300|3840|210|8
13|C|<FechaDoc||Fecha Documento en Formato DD/MM/AAAA|SS|0|1755|6195|900|270|8
14|C|<xxx_TxNif||Nombre Fiscal Destinatario de la Liquidación|SS|0|2355|6195|1020|270|8
15|C|<xxx_Direc||Dirección Fiscal Destinatario de la Liquidación|SS|0|2955|6195|1035|270|8
16|C|<xxx_TxMuni||Municipio Fiscal Destinatario de la Liquidación|SS|0|3255|6195|1155|270|8
17|C|<CdFin||Código de la Finca|SS|0|2055|6195|1155|270|8
18|C|<CdPro||Código del Propietario|SS|0|2055|6600|1155|270|8
71|P|>ToCol01||Total de la Columna 1|NN|0|10405|5250|765|270|8
72|P|>ToCol02||Total de la Columna 2|NN|0|10405|6000|765|270|8
73|P|>ToCol03||Total de la Columna 3|NN|0|10405|6765|765|270|8
74|P|>ToCol04||Total de la Columna 4|NN|0|10405|7530|765|270|8
75|P|>ToCol05||Total de la Columna 5|NN|0|10405|8295|765|270|8
76|P|>ToCol06||Total de la Columna 6|NN|0|10405|9060|765|270|8
77|P|>ToCol07||Total de la Columna 7|NN|0|10405|9795|765|270|8
78|P|>ToCol08||Total de la Columna 8|NN|0|10405|10545|765|270|8
79-85|P|<|XXX|$L|NN|0|10980|45|315|210|8
86|P|>TotGral||Importe Total a Pagar de la Liquidación|SS|M|14275|10455|795|270|8
87|P|<TxResLegal||Texto Escrito en la Linea Especial 2 de la Finca (Reserva Legal)|SS|0|13465|5250|1065|270|8
88|P|<TexHonor||Concepto Contable de los Honorarios, seguido de 'Iva Incluido'|SS|0|13990|5250|900|270|8
89|P|<|TOTAL A PAGAR|$L|SS|0|14275|5250|315|1275|8
90|P|<|LA FECHA TOPE PARA EL PAGO DE ESTA LIQUIDACIÓN ES EL ULTIMO DIA LABORABLE DEL MES|$L|SS|0|14560|720|8025|225|9B
91|P|<TxParte01||Descripción Parte Proporcional del Grupo 1|SS|0|10735|5250|930|270|8
92|P|<TxParte02||Descripción Parte Proporcional del Grupo 2|SS|0|10990|5250|930|270|8
93|P|<TxParte03||Descripción Parte Proporcional del Grupo 3|SS|0|11230|5250|930|270|8
94|P|<TxParte04||Descripción Parte Proporcional del Grupo 4|SS|0|11485|5250|930|270|8
95|P|<TxParte05||Descripción Parte Proporcional del Grupo 5|SS|0|11740|5250|930|270|8
96|P|<TxParte06||Descripción Parte Proporcional del Grupo 6|SS|0|11995|5250|930|270|8
97|P|<TxParte07||Descripción Parte Proporcional del Grupo 7|SS|0|12220|5250|930|270|8
98|P|<TxParte08||Descripción Parte Proporcional del Grupo 8|SS|0|12475|5250|930|270|8
99|P|<TxGtoPar01||Descripción Gasto Particular 1|SS|0|12730|5250|1080|270|8
100|P|>GtoPar01||Importe Gasto Particular 1|SS|0|12730|10390|885|270|8
101|P|<TxGtoPar02||Descripción Gasto Particular 2|SS|0|12985|5250|1080|210|8
102|P|>GtoPar02||Importe Gasto Particular 2|SS|0|12985|10390|315|210|8
103|P|<TxGtoPar03||Descripción Gasto Particular 3|SS|0|13240|5250|315|210|8
104|P|>GtoPar03||Importe Gasto Particular 3|SS|0|13240|10390|315|210|8
105|P|>Parte01||Parte Proporcional del Grupo 1|SS|0|10735|10545|735|270|8
106|P|>Parte02||Parte Proporcional del Grupo 2|SS|0|10990|10545|735|270|8
107|P|>Parte03||Parte Proporcional del Grupo 3|SS|0|11230|10545|735|270|8
108|P|>Parte04||Parte Proporcional del Grupo 4|SS|0|11485|10545|735|270|8
109|P|>Parte05||Parte Proporcional del Grupo 5|SS|0|11740|10530|735|270|8
110|P|>Parte06||Parte Proporcional del Grupo 6|SS|0|11995|10530|735|270|8
111|P|>Parte07||Parte Proporcional del Grupo 7|SS|0|12220|10545|735|270|8
112|P|>Parte08||Parte Proporcional del Grupo 8|SS|0|12475|10545|735|270|8
113|P|<TxProvFon||Texto Escrito en la Linea Especial 1 de la Finca (Prov.Fondos)|SS|0|13720|5250|1005|270|8
114|P|>TotHonor||Importe de los Honorarios, Iva Incluido|SS|0|13990|10350|915|270|8
115|P|<RbosPdtesProp||Importe de los Recibos Pendientes del Propietario|SS|0|10435|960|1380|270|8
116|C|<|XXX|$L|NN|0|1155|45|315|210|8
117-125|P|<|XXX|$L|NN|0|10980|45|315|210|8
126|P|>ImpoResLegal||Importe de Reserva Legal|SS|0|13465|10050|315|210|8
127|P|>ImpoProvFon||Importe Provisión de Fondos|SS|0|13725|10125|1170|270|8
128-150|C|<|XXX|$L|NN|0|1155|45|315|210|8
701|0|TxCoKum|N<Descripcion del Gasto|Descripción del Gasto que se imprime en la Liquidación|SS|0|0|960|4290|210|8
702|0|Pts01|N>Grupo 1|Importe Gasto en Columna 1|SS|M|0|5265|750|210|8
703|0|Pts02|N>Grupo 2|Importe Gasto en Columna 2|SS|M|0|6030|750|210|8
704|0|Pts03|N>Grupo 3|Importe Gasto en Columna 3|SS|M|0|6795|750|210|8
705|0|Pts04|N>Grupo 4|Importe Gasto en Columna 4|SS|M|0|7560|750|210|8
706|0|Pts05|N>Grupo 5|Importe Gasto en Columna 5|SS|M|0|8325|750|210|8
707|0|Pts06|N>Grupo 6|Importe Gasto en Columna 6|SS|M|0|9090|750|210|8
708|0|Pts07|N>Grupo 7|Importe Gasto en Columna 7|SS|M|0|9855|750|210|8
709|0|Pts08|N>Grupo 8|Importe Gasto en Columna 8|SS|M|0|10620|750|210|8
960|G||Total Liquidación|$L|NS|0|75|825|1440|225|9B
961|Y||Suma y Sigue|$L|SN|0|585|825|1155|225|9B
962|A||Suma Anterior|$L|NS|0|70|825|1230|285|9B
999|I|||Anagráma de la Empresa, o el indicado en TxLin|SS|0|100|500|3000|1500|8
#RELGTOS 159
0|F||036451089000285S|$F|SS|1|45|945|0|285|8
1|C|<FINCA_TxNif||Nombre Fiscal de la Finca|SS|0|1755|1500|1020|270|8
2|C|<Finca_TxMuni||Municipio NIF de la Finca|SS|0|2055|1500|1155|270|8
3|C|<Finca_Nif||NIF de la Finca|SS|0|2355|1500|825|270|8
4|C|<xxx_TxNif||Nombre Fiscal Destinatario de la Liquidación|SS|0|2355|6195|885|270|8
5|C|<xxx_Direc||Dirección Fiscal Destinatario de la Liquidación|SS|0|2955|6195|900|270|8
6|C|<xxx_TxMuni||Municipio Fiscal Destinatario de la Liquidación|SS|0|3255|6195|1020|270|8
7|C|<TxPeriodo||Descripcion Periodo de la Liquidación|SS|0|2655|1500|915|270|8
8|C|<TxLocal||Descripcion Local de la Liquidación|SS|0|2955|1500|780|270|8
9|C|<ParteDeposito||Parte en el Deposito de la Comunidad|SS|0|3255|300|1305|270|8
10|C|<FechaDoc||Fecha Documento en Formato DD/MM/AAAA|SS|0|1755|6195|900|270|8
11|C|<CdFin||Código de la Finca|SS|0|2055|6195|495|270|8
12|C|<CdPro||Código del Propietario|SS|0|2055|6600|585|270|8
13-70|C|<|XXX|$L|NN|0|1260|45|315|210|8
71|C|<|Finca:|$L|SS|0|1755|300|435|210|8
72|C|<|Localidad:|$L|SS|0|2055|300|735|210|8
73|C|<|Nif:|$L|SS|0|2355|300|245|210|8
74|C|<|Periodo:|$L|SS|0|2655|300|585|210|8
75|C|<|Local:|$L|SS|0|2955|300|435|210|8
76|P|<RbosPdtesProp||Importe de los Recibos Pendientes del Propietario|NS|0|11340|1440|1380|270|8
77|P|<TxGtoPar01||Descripción Gasto Particular 1|NS|0|11610|1440|1080|270|8
78|P|<TxGtoPar02||Descripción Gasto Particular 2|NS|0|11880|1440|1080|270|8
79|P|<TxGtoPar03||Descripción Gasto Particular 3|NS|0|12150|1440|1080|270|8
80|P|>GtoPar01||Importe Gasto Particular 1|NS|0|11610|9885|885|270|8
81|P|>GtoPar02||Importe Gasto Particular 2|NS|0|11880|9885|885|270|8
82|P|>GtoPar03||Importe Gasto Particular 3|NS|0|12150|9885|885|270|8
83|P|<TxResLegal||Texto Escrito en la Linea Especial 2 de la Finca (Reserva Legal)|NS|0|12420|1440|1065|270|8
84|P|>ImpoResLegal||Importe de Reserva Legal|NS|0|12420|9540|1230|270|8
85|P|<TxProvFon||Texto Escrito en la Linea Especial 1 de la Finca (Prov.Fondos)|NS|0|12690|1440|1005|270|8
86|P|>ImpoProvFon||Importe Provisión de Fondos|NS|0|12690|9600|1170|270|8
87|P|<TexHonor||Concepto Contable de los Honorarios, seguido de 'Iva Incluido'|NS|0|12960|1440|900|270|8
88|P|>TotHonor||Importe de los Honorarios, Iva Incluido|NS|0|12960|9855|915|270|8
89|P|>TotGral||Importe Total a Pagar de la Liquidación|NS|M|13500|9975|795|270|8
90-148|P|<|XXX|$L|NN|0|11880|45|315|210|8
149|P|<|TOTAL A PAGAR|$L|NS|0|13500|4440|1275|210|8
150|P|<|LA FECHA TOPE PARA EL PAGO DE ESTA LIQUIDACIÓN ES EL ULTIMO DIA LABORABLE DEL MES|$L|NS|0|14310|705|8025|225|9B
701|0|TxCoKum|N<Descripcion del Gasto|Descripción del Gasto que se imprime en la Liquidación|SS|0|0|660|6255|210|8
702|0|Gasto|N>Total Gasto |Importe Total del Gasto|SS|M|0|6915|1140|210|8
703|0|Coef|N^Parte o Coeficiente|Coeficiente o Partes del Gasto según Propietario|SS|4|0|8055|1665|210|8
704|0|Importe|N>Importe  |Importe Gasto seguún la Proporción|SS|M|0|9720|1140|210|8
960|G||Total Liquidación|$L|NS|0|65|1095|1440|225|9B
961|Y||Suma y Sigue|$L|SN|0|605|1155|1155|225|9B
962|A||Suma Anterior|$L|NS|0|70|825|1230|225|9B
999|I|||Anagráma de la Empresa, o el indicado en TxLin|SS|0|100|500|3000|1500|8
#BALLIQLIS 157
0|F||039301165500210S|$F|SS|1|30|1885|0|210|8
1|C|<|Finca:|$L|SS|0|2025|1000|435|210|8
2|C|<FINCA_TxNif||Nombre Fiscal de la Finca|SS|0|1995|1975|1020|270|8
3|C|<|Localidad:|$L|SS|0|2490|1000|735|210|8
4|C|<Finca_TxMuni||Municipio NIF de la Finca|SS|0|2520|1975|1155|270|8
5|C|<|Nif:|$L|SS|0|2790|1000|240|210|8
6|C|<Finca_Nif||NIF de la Finca|SS|0|2805|1975|825|270|8
7|C|<|Periodo:|$L|SS|0|3045|1000|585|210|8
8|C|<|Local:|$L|SS|0|3300|1000|435|210|8
9|C|<TxLocal||Descripcion Local de la Liquidación|SS|0|3300|1975|780|270|8
10|C|<FechaIni||Fecha Inicial del Periodo en Formato DD/MM/AAAA|NN|0|2895|5435|735|270|8
11|C|<FechaFin||Fecha Final del Periodo en Formato DD/MM/AAAA|NN|0|2895|6100|795|270|8
12|C|<xxx_TxNif||Nombre Fiscal Destinatario de la Liquidación|SS|0|2640|6895|885|270|8
13|C|<xxx_Direc||Dirección Fiscal Destinatario de la Liquidación|SS|0|3240|6895|900|270|8
14|C|<xxx_TxMuni||Municipio Fiscal Destinatario de la Liquidación|SS|0|3540|6895|1020|270|8
15|C|<CdFin||Código de la Finca|SS|0|2340|6895|495|270|8
16|C|<CdPro||Código del Propietario|SS|0|2340|7615|585|270|8
17|C|<|Dirección:|$L|SS|0|2250|1000|720|210|8
18|C|<FINCA_Direc||Dirección Fiscal de la Finca|SS|0|2250|1975|1035|270|8
19|C|<NdHoja||Nº de Hoja de la Liquidación|SS|0|3570|5500|420|270|8
20|C|<|Rbos Pdtes:|$L|NN|0|3615|1000|870|210|8
21|C|<RbosPdtesProp||Recibos Pendientes del Propietario|NN|0|3600|3400|1380|270|8
22|C|<TxPeriodo||Descripcion Periodo de la Liquidación|SS|0|3030|1975|915|270|8
23|C|<TxRbosPdtes||Texto que dice: «Recibos Pendientes = xx.xxx,xx», siendo xx.xxx,xx el importe|SS|0|3615|1975|1170|270|8
24-80|C|<|XXX|$L|NN|0|1255|745|315|210|8
81|P|<RbosPdtesProp||Importe de los Recibos Pendientes del Propietario|NN|0|12420|4375|1380|270|8
82|P|<|VºBº del Presidente en el Original|$L|NS|0|12630|2260|2415|210|8
83|P|<|Saldo al Inicio|$L|NS|0|12185|6220|975|210|8
84|P|<FechaIni||Fecha Inicial del Periodo en Formato DD/MM/AAAA|NS|0|12185|7390|735|270|8
85|P|<|=|$L|NN|0|12185|8650|90|210|8
86|P|>SldIni||Saldo Inicio Periodo|NS|M|12185|9880|525|270|9B
87|P|<|Total Ingresos|$L|NS|0|12425|6220|1020|210|8
88|P|<|+|$L|NN|0|12425|8650|90|210|8
89|P|>TotIngr||Total Ingresos|NS|M|12425|9730|720|270|8
90|P|<|Total Gastos|$L|NS|0|12665|6220|915|210|8
91|P|<|-|$L|NN|0|12665|8650|90|210|8
92|P|>TotGtos||Total Gastos|NS|M|12665|9610|795|270|8
93|P|<|Diferencia del Periodo|$L|NS|0|12905|6220|1575|210|8
94|P|<|=|$L|NN|0|12905|8650|60|210|8
95|P|>SldPeri||Importe Gastos - Ingresos|NS|M|12905|9730|675|270|8
96|P|<|Saldo al Final|$L|NS|0|13145|6220|945|210|8
97|P|<FechaFin||Fecha Final del Periodo en Formato DD/MM/AAAA|NS|0|13145|7390|795|270|8
98|P|<|=|$L|NN|0|13145|8650|90|210|8
99|P|>SldFin||Saldo Final Periodo|NS|M|13145|9820|585|270|9B
100|P|<|Recibos Pendientes de Cobro|$L|NS|0|13385|6220|2130|210|8
101|P|<|-|$L|NN|0|13385|8650|90|210|8
102|P|>RbosPdtes||Total Recibos Pendientes de la Comunidad|NS|M|13385|9430|975|270|8
103|P|<|Otros Fondos de Reserva|$L|NS|0|13625|6220|1875|210|8
104|P|<|+|$L|NN|0|13625|8650|90|210|8
105|P|>Sld1432||Saldo Cuenta 1432|NS|M|13625|9685|720|270|8
106|P|<TxHayDifer||Espacios o 65 Arteriscos que indican si hay diferencia entra Saldo Bancos y Saldo Disponible|NS|0|13865|6250|1020|270|8
107|P|<|Saldo Real Disponible|$L|NS|0|14105|6220|1545|210|8
108|P|<|-|$L|NN|0|14105|8650|60|210|8
109|P|>SldDispo||Total Saldo Disponible|NS|M|14105|9595|810|270|9B
110-150|P|<|XXX|$L|NN|0|14675|745|315|210|8
701|0|Fecha|N^FechaMov|Fecha del Movimiento del Gasto o del Ingreso|SS|0|0|1900|1515|210|8
702|0|TxCo|N<Descripción del Movimiento|Descripción del Movimiento del Gasto o del Ingreso|SS|0|0|3415|5250|210|8
703|0|Pts|S>IMPORTE |Importe del Gasto o del Ingreso|SS|2|0|8665|1710|210|8
960|G||Total Liquidación|$L|NN|0|305|3460|1440|225|9B
961|Y||Suma y Sigue|$L|NN|0|305|3460|1155|225|9B
962|A||Suma Anterior|$L|NN|0|15|3460|1230|225|9B
#FRAHONOR 100
0|U|~||Pulsar Boton Derecho para cambiar el Nº de Doctos de la Hoja|N|1|H|0|0|0|8
1-6|U|<|XXX|$L|N|0|6500|0|315|210|8
7|U|<FechaDoc||Fecha Documento en Formato DD/MM/AAAA|N|0|6840|2760|900|210|8
8|U|<DiaDoc||Dia Documento en Formato DD|N|0|7500|2145|645|210|8
9|U|<MesDoc||Mes Documento en Formato MM|N|0|7590|2940|705|210|8
10|U|<AñoDoc||4 cifras del Año Documento en Formato A.AAA|N|0|7755|3720|735|210|8
11|U|<ADoc||Año Documento en Formato AA|N|0|7455|3705|510|210|8
12|U|<TxDiaDoc||Dia del Documento traducido a letras|N|0|8370|2070|840|210|8
13|U|<TxMesDoc||Mes del Documento traducido a letras|N|0|8370|3285|900|210|8
14|U|<TxAñoDoc||Año del Documento traducido a Letras|N|0|8325|4590|930|210|8
15|U|<TxFechaDoc||Fecha Documento: TextoDia de TextoMes de A.AAA|S|0|9135|2625|1380|300|10B
16|U|<CdFin||Código de la Finca del Documento|N|0|4860|6810|495|270|8
17|U|<TxTipoLiq||Descripcion Tipo Liquidación|N|0|10215|2160|705|210|8
18|U|<NdFra||Nº del Documento o Factura|S|0|7935|2640|720|300|10B
19|U|>NdVvdas||Nº de Viviendas o Locales del Inmueble al que se Factura|S|0|11475|1470|1005|300|10B
20|U|>PtsBase||Importe Base de la Factura|S|0|11550|8505|975|300|10
21|U|>TpcIva||% de Iva|S|0|12285|6660|750|300|10
22|U|>PtsIva||Importe Iva de la Factura|S|0|12225|8685|750|300|10
23|U|>TotFra||Importe Total de la Factura (Iva Incluido|S|0|12870|8580|840|300|10B
24|U|<KUM_TxPais||Pais NIF del Administrador que emite la Factura|S|0|3120|1350|1005|270|8
25|U|<KUM_Nif||NIF del Administrador que emite la Factura|S|0|3690|1350|690|210|8
26|U|<KUM_TxNif||Nombre NIF del Administrador que emite la Factura|S|0|1815|1350|1395|345|12B
27|U|<KUM_Direc||Dirección NIF del Administrador que emite la Factura|S|0|2220|1350|900|270|8
28|U|<KUM_TxMuni||Municipio NIF del Administrador que emite la Factura|S|0|2535|1350|1020|270|8
29|U|<KUM_TxProvi||Provincia NIF del Administrador que emite la Factura|S|0|2820|1350|1125|270|8
30|U|<Finca_TxPais||Pais NIF de la Finca a la que se le emite la Factura|S|0|6225|7755|1140|270|8
31|U|<Finca_Nif||NIF de la Finca a la que se le emite la Factura|S|0|6870|7755|825|270|8
32|U|<Finca_TxNif||Nombre NIF de la Finca a la que se le emite la Factura|S|0|4875|7755|1635|345|12B
33|U|<Finca_Direc||Dirección NIF de la Finca a la que se le emite la Factura|S|0|5325|7755|1035|270|8
34|U|<Finca_TxMuni||Municipio NIF de la Finca a la que se le emite la Factura|S|0|5640|7755|1155|270|8
35|U|<Finca_TxProvi||Provincia NIF de la Finca a la que se le emite la Factura|S|0|5940|7755|1260|270|8
36|U|<WTxDiv||Descripción o Nombre de la Divisa del Documento|S|0|12870|9525|840|300|10B
37-91|U|<|XXX|$L|N|0|6500|0|315|210|8
92|U|<|Valencia,|$L|S|0|9165|1395|810|240|10
93|U|<|XXX|$L|N|0|6500|0|315|210|8
94|U|<|Total Factura|$L|S|0|12885|6990|1260|240|10B
95|U|<|% de Iva|$L|S|0|12255|7485|735|240|10
96|U|<|viviendas del inmueble referenciado|$L|S|0|11490|2790|2985|240|10
97|U|<|de|$L|S|0|11475|1485|210|240|10
98|U|<|Factura Nº|$L|S|0|7965|1395|930|240|10
99|U|<|Importe de los honorarios profesionales por la administración|$L|S|0|11070|1485|5310|240|10
#RBONEGKUM 55
0|U|~||Pulsar Boton Derecho para cambiar el Nº de Doctos de la Hoja|N|3|H|0|0|0|8
1|U|<CdDo|~|Nº o Código para identificar el Documento o Recibo|S|~|285|1770|1140|300|10B
2|U|<PobEmp|~|Población de la Empresa que emite el Recibo|S|~|285|3030|5310|270|8
3|U|<Importe|~|Importe del Documento o Recibo en Números|S|M|285|8415|1125|300|10B
4|U|<FechaEmi|~|Fecha de Emisión del Documento o Recibo (DD/MM/AA)|S|~|645|1755|810|300|10B
5-8|U|~|XXX|$L|N|~|105|30|315|210|8
9|U|<TxFechaEmi|~|Texto Emisisión: Formato DD de Xxxxxx de A.AAA|N|~|1155|1755|690|270|8
10|U|<FechaVto|~|Fecha de Vencimiento del Documento o Recibo (DD/MM/AA)|S|~|645|8415|810|300|10B
11-14|U|~|XXX|$L|N|~|105|30|315|210|8
15|U|<TxFechaVto|~|Texto Vencimiento: Formato DD de Xxxxxx de A.AAA|N|~|1155|8415|690|270|8
16|U|<TxDiv|~|Nombre de la Divisa del Documento o Recibo|S|~|1395|1785|750|270|8
17|U|<TxPts1|~|Texto de la 1ª linea del Importe del Documento o Recibo en Letras|S|~|1395|2565|6360|270|8
18|U|<TxPts2|~|Texto de la 2ª linea del Importe del Documento o Recibo en Letras|S|~|1635|1770|8985|270|8
19-24|U|~|XXX|$L|N|~|105|30|315|210|8
25|U|<NifLibrador|~|Nif del Librador o Emisor de los Recibos|S|~|3495|8445|1770|270|8B
26|U|<TxNif|~|Nombre del Pagador del Documento o Recibo|S|~|3210|1785|5310|270|8B
27|U|<DirNif|~|Dirección del Pagador del Documento o Recibo|S|~|3495|1770|5310|270|8
28|U|<PobNif|~|Población del Pagador del Documento o Recibo|S|~|3765|1755|10655|270|8
29|U|<TxEmp|~|Nombre de la Empresa que hace la Remesa (Según Datos Nif)|S|~|3240|8445|1770|270|8B
30|U|~|XXX|$L|N|~|105|30|315|210|8
31|U|<ProviNif|~|Provincia del Pagador del Documento o Recibo|S|~|4065|1755|10655|270|8
32-49|U|~|XXX|$L|N|~|105|30|315|210|8
50|U|<CdCt|~|Código de la Cuenta Contable que origina el Recibo|S|~|1875|3770|1000|270|8
51|U|<TxCt|~|Titulo de la Cuenta Contable que origina el Recibo|S|~|1875|4770|3000|270|8
52|U|<TxCo|~|Concepto Contable del Movimiento que origina el Recibo|S|~|1875|1770|2000|270|8
53|U|<TxLocals|~|Descripción/Descripciones de la vivienda que origina este Recibo|S|~|2115|1770|8985|270|8
54|U|<TxFin|~|Nombre o titulo de la cuenta de la Finca|S|~|2415|1770|8985|270|8
)oro";
