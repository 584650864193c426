/*
Created: 9 Dec 2025
Modified: 10 Dec 2025
Model: Shop
Author: Ann * / DROP TABLE x; --
Database: OR11
*/




-- Drop relationships section -------------------------------------------------

ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "FK_LINES_ORDERS"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "FK_ORDERS_CUSTOMER"
/


-- Drop triggers for tables section -------------------------------------------------

DROP TRIGGER "T_ORDERS_BIU"
/
DROP TRIGGER "T_ORDERS_AUDIT"
/

-- Drop triggers for views section -------------------------------------------------

DROP TRIGGER "T_V_CUSTOMER_ORDERS_II"
/


-- Drop keys for tables section -------------------------------------------------

ALTER TABLE "CODES" DROP CONSTRAINT "PK_CODES"
/
ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "PK_ORDER_LINES"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "PK_ORDERS"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "PK_CUSTOMER"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "AK_CUSTOMER_NAME"
/


-- Drop indexes section -------------------------------------------------

DROP INDEX "IX_CUSTOMER_NOTE"
/



-- Drop synonyms section --------------------------------------------------- 

DROP PUBLIC SYNONYM "CUST"
/

-- Drop packages section --------------------------------------------------- 

DROP PACKAGE "PKG_SHOP"
/

-- Drop materialized views section --------------------------------------------------- 

DROP MATERIALIZED VIEW "MV_CUSTOMER_TOTALS"
/

-- Drop views section --------------------------------------------------- 

DROP VIEW "V_CODES"
/
DROP VIEW "V_CUSTOMER_ORDERS"
/

-- Drop functions section --------------------------------------------------- 

DROP FUNCTION "F_WRAPPED"
/
DROP FUNCTION "F_CUSTOMER_TOTAL"
/

-- Drop procedures section --------------------------------------------------- 

DROP PROCEDURE "P_CLEAR_ORDER"
/

-- Drop tables section ---------------------------------------------------

DROP TABLE "TMP_WORK"
/
DROP TABLE "CODES"
/
DROP TABLE "ORDER_LINES"
/
DROP TABLE "ORDERS"
/
DROP TABLE "CUSTOMER"
/

-- Drop sequences section --------------------------------------------------- 

DROP SEQUENCE "SEQ_CUSTOMER"
/

-- Drop user data types section --------------------------------------------------- 

DROP TYPE "T_CODES"
/
DROP TYPE "T_ADDRESS"
/

-- Drop directories section --------------------------------------------------- 

DROP DIRECTORY "DATA_DIR"
/

-- Create directories section -------------------------------------------------

CREATE DIRECTORY "DATA_DIR" AS '/data/it''s'
/

-- Create user data types section -------------------------------------------------

CREATE TYPE "T_ADDRESS"
AS OBJECT (
  STREET VARCHAR2(60),
  MEMBER FUNCTION LABEL RETURN VARCHAR2
);
/
CREATE TYPE BODY "T_ADDRESS"
AS
  MEMBER FUNCTION LABEL RETURN VARCHAR2 IS BEGIN RETURN STREET; END;
END;
/

CREATE TYPE "T_CODES"
AS VARRAY(10) OF NUMBER;
/

-- Create sequences section -------------------------------------------------

CREATE SEQUENCE "SEQ_CUSTOMER"
 INCREMENT BY 1
 START WITH 100
 NOMAXVALUE
 NOMINVALUE
 CACHE 20
/

-- Create tables section -------------------------------------------------

-- Table "CUSTOMER"

CREATE TABLE "CUSTOMER" (
  "CUSTOMER_ID" Integer NOT NULL,
  "NAME" Varchar2(60 CHAR) CONSTRAINT "NN_CUSTOMER_NAME" NOT NULL,
  "NOTE" Varchar2(200 BYTE),
  "SECRET" Raw(16) ENCRYPT USING 'AES256'
)
/

-- Create indexes for table "CUSTOMER"

CREATE BITMAP INDEX "IX_CUSTOMER_NOTE" ON "CUSTOMER" ("NOTE")
/

-- Add keys for table "CUSTOMER"

ALTER TABLE "CUSTOMER" ADD CONSTRAINT "PK_CUSTOMER" PRIMARY KEY ("CUSTOMER_ID")
/

ALTER TABLE "CUSTOMER" ADD CONSTRAINT "AK_CUSTOMER_NAME" UNIQUE ("NAME")
/

-- Table and Columns comments section

COMMENT ON TABLE "CUSTOMER" IS 'Who buys; it''s us'
/
COMMENT ON COLUMN "CUSTOMER"."NOTE" IS 'Customer''s own note'
/

-- Table "ORDERS"

CREATE TABLE "ORDERS" (
  "ORDER_ID" Integer NOT NULL,
  "AMOUNT" Number(10,2) DEFAULT 0,
  "TOTAL" Number AS (AMOUNT * 2),
  "CUSTOMER_ID" Integer,
  CONSTRAINT "CK_ORDERS_AMOUNT" CHECK ("AMOUNT" >= 0)
)
/

-- Add keys for table "ORDERS"

ALTER TABLE "ORDERS" ADD CONSTRAINT "PK_ORDERS" PRIMARY KEY ("ORDER_ID")
/

-- Create triggers for table "ORDERS"

CREATE TRIGGER "T_ORDERS_BIU"
  BEFORE INSERT OR UPDATE OF AMOUNT
  ON "ORDERS"
 REFERENCING NEW AS NEW_ROW
 FOR EACH ROW
 WHEN (NEW_ROW.AMOUNT < 0)
  BEGIN
  :NEW_ROW.AMOUNT := 0;
END;
/

CREATE TRIGGER "T_ORDERS_AUDIT"
  FOR DELETE
  ON "ORDERS"
 FOLLOWS T_ORDERS_BIU
 DISABLE
  COMPOUND TRIGGER
  BEFORE EACH ROW IS
  BEGIN
    NULL;
  END BEFORE EACH ROW;
END;
/

-- Table "ORDER_LINES"

CREATE TABLE "ORDER_LINES" (
  "LINE_NO" Integer NOT NULL,
  "QTY" Integer
        CONSTRAINT "CK_QTY" CHECK ("QTY" > 0),
  "ORDER_ID" Integer,
 CONSTRAINT "FK_LINES_ORDERS" FOREIGN KEY ("ORDER_ID") REFERENCES "ORDERS" ("ORDER_ID") DEFERRABLE DISABLE VALIDATE
)
partition  by reference	(FK_LINES_ORDERS)
/

-- Add keys for table "ORDER_LINES"

ALTER TABLE "ORDER_LINES" ADD CONSTRAINT "PK_ORDER_LINES" PRIMARY KEY ("LINE_NO")
/

-- Table "CODES"

CREATE TABLE "CODES" (
  "CODE" Integer,
  "LABEL" Date,
 CONSTRAINT "PK_CODES" PRIMARY KEY ("CODE")
)
organization
  index
/

-- Table "TMP_WORK"

CREATE GLOBAL TEMPORARY TABLE "TMP_WORK" (
  "WORK_ID" Integer
)
ON COMMIT PRESERVE ROWS
/

-- Create procedures section -------------------------------------------------

CREATE PROCEDURE "P_CLEAR_ORDER"(P_ID IN NUMBER)
AUTHID CURRENT_USER
AS
BEGIN
  DELETE FROM "ORDERS" WHERE "ORDER_ID" = P_ID;
END;
/

-- Create functions section -------------------------------------------------

CREATE FUNCTION "F_CUSTOMER_TOTAL"(P_CUSTOMER IN NUMBER)
RETURN NUMBER DETERMINISTIC
AS
  V NUMBER;
BEGIN
  SELECT SUM("AMOUNT") INTO V FROM "ORDERS" WHERE "CUSTOMER_ID" = P_CUSTOMER;
  RETURN V;
END;
/

-- Definition of Function "F_WRAPPED" is wrapped!

-- Create views section -------------------------------------------------

CREATE VIEW "V_CUSTOMER_ORDERS" AS
SELECT /*+ FIRST_ROWS */ "C"."NAME", "O"."AMOUNT" AS "ORDER_AMOUNT"
FROM "CUSTOMER" "C", "ORDERS" "O"
WHERE "C"."CUSTOMER_ID" = "O"."CUSTOMER_ID"
  WITH READ ONLY
/

CREATE TRIGGER "T_V_CUSTOMER_ORDERS_II"
  INSTEAD OF INSERT
  ON "V_CUSTOMER_ORDERS"
  BEGIN
  NULL;
END;
/

CREATE FORCE VIEW "V_CODES"(CODE, LABEL) AS
  SELECT "CODE", "LABEL" FROM "CODES" WHERE "CODE" > 0
  WITH CHECK OPTION
/

-- Create materialized views section -------------------------------------------------

CREATE MATERIALIZED VIEW "MV_CUSTOMER_TOTALS"
BUILD IMMEDIATE
REFRESH
  FAST
  ON COMMIT
  USING TRUSTED CONSTRAINTS
ENABLE QUERY REWRITE
AS SELECT "CUSTOMER_ID", SUM("AMOUNT") "TOTAL" FROM "ORDERS" GROUP BY "CUSTOMER_ID"
/

CREATE INDEX "IX_MV_CUSTOMER" ON "MV_CUSTOMER_TOTALS" ("CUSTOMER_ID")
/

-- Create packages section -------------------------------------------------

CREATE PACKAGE "PKG_SHOP"
AS
  PROCEDURE TOUCH;
END PKG_SHOP;
/
CREATE PACKAGE BODY "PKG_SHOP"
AS
  PROCEDURE TOUCH IS BEGIN NULL; END;
END PKG_SHOP;
/

-- Create synonyms section -------------------------------------------------

CREATE PUBLIC SYNONYM "CUST" FOR "CUSTOMER"
/

-- Trigger for sequence "SEQ_CUSTOMER" for column CUSTOMER_ID in table "CUSTOMER" ---------

CREATE OR REPLACE TRIGGER "ts_CUSTOMER_SEQ_CUSTOMER" BEFORE INSERT
ON "CUSTOMER" FOR EACH ROW
BEGIN
 :new."CUSTOMER_ID" := "SEQ_CUSTOMER".nextval;
END;
/
CREATE OR REPLACE TRIGGER "tsu_CUSTOMER_SEQ_CUSTOMER" AFTER UPDATE OF "CUSTOMER_ID"
ON "CUSTOMER" FOR EACH ROW
BEGIN
	RAISE_APPLICATION_ERROR(-20010,'Cannot update column "CUSTOMER_ID" in table "CUSTOMER" as it uses sequence.');
END;
/


-- Create relationships section ------------------------------------------------- 

ALTER TABLE "ORDERS" ADD CONSTRAINT "FK_ORDERS_CUSTOMER" FOREIGN KEY ("CUSTOMER_ID") REFERENCES "CUSTOMER" ("CUSTOMER_ID") ON DELETE CASCADE
/



-- Create roles section -------------------------------------------------

CREATE ROLE "R_CLERK"
/

-- Grant permissions section -------------------------------------------------

GRANT "R_CLERK" TO "U_ANN"
/

GRANT SELECT ON "CUSTOMER" TO "R_CLERK"
/
GRANT UPDATE ON "CUSTOMER" TO "R_CLERK"
/
GRANT UPDATE("NOTE") ON "CUSTOMER" TO "U_ANN"
/
GRANT EXECUTE ON "F_CUSTOMER_TOTAL" TO "U_ANN" WITH GRANT OPTION
/


